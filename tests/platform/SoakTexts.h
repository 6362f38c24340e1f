#pragma once

#include "tests/engine/texts/RandomTexts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace ravlin::tests {

/// Texts as they pass through a clipboard in the course of a day: notes, code, links, tables, tokens, in several
/// scripts; most of them short, a few as large as a megabyte. None is empty. Equal seeds give equal texts.
class SoakTexts {
public:
    explicit SoakTexts(std::uint64_t seed) : pieces_(kPieces, seed), random_(seed) {}

    std::string next() {
        const std::size_t kind = upTo(100);
        if (kind <= 10) return std::string(kWholes[upTo(kWholes.size()) - 1]);
        std::string text = pieces_.next();
        if (kind > 40) return text;
        const std::size_t size = upTo(kind == 11 ? 1'000'000 : kind <= 16 ? 100'000 : 4'000);
        while (text.size() < size) text += text.size() < size / 2 && text.size() > 5'000 ? text : pieces_.next();
        return text;
    }

private:
    /// Texts for transforms that do something only if the whole text has one form.
    static constexpr auto kWholes = std::to_array<std::string_view>({
        R"({"name":"caf\u00e9","list":[1,2.5e3,[],{},null,true],"text":"a \"quoted\" word"})",
        "[[[[[[1],2],3],4],5],6]",
        "SGVsbG8sIHdvcmxkISBDYWbDqSDwn5iA",
        "48656c6c6f2c20776f726c6421",
        "0x48 0x65 0x6C 0x6C 0x6F",
        "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4ifQ.c2lnbmF0dXJl",
        "caf%C3%A9+au%20lait%2C%20100%25",
        "<!DOCTYPE html><html><head><title>T</title><script>x < y</script></head><body><h1>Title</h1><p>One "
        "<b>bold</b> and <a href=\"https://example.org/?a=1&amp;utm_source=x\">linked</a> &amp; more</p>"
        "<ul><li>one</li><li>two</li></ul></body></html>",
        "# Title\n\nSome **bold** and *soft* words, `code` and [a link](https://example.org).\n\n- one\n- two\n\n> "
        "said\n",
        "https://shop.example.com/oak?id=4711&utm_source=newsletter&fbclid=IwAR0&color=dark#reviews",
    });

    static constexpr auto kPieces = std::to_array<std::string_view>({
        "word ",
        "Another ",
        "snake_case ",
        "camelCase ",
        "HTTPServer ",
        "a",
        "Z",
        " ",
        "   ",
        "\t",
        "\n",
        "\n\n",
        "\r\n",
        "- item\n",
        "1. ",
        "# ",
        "**",
        "*",
        "`",
        "_",
        "> ",
        "[",
        "](",
        ")",
        "\"",
        "'",
        "\u201C",
        "\u2019",
        "\u2014",
        "--",
        "\\n",
        "\\",
        "&amp;",
        "&#65;",
        "&",
        "<b>",
        "</b>",
        "<br>",
        "<",
        ">",
        "<li>",
        "</li>",
        "%20",
        "%C3%A9",
        "%",
        "+",
        "=",
        "0x4",
        "https://",
        "www.a.com/",
        "?utm_id=1&",
        "id=2",
        "{",
        "}",
        "[]",
        ",",
        ":",
        "12.5",
        "true",
        "caf\u00E9 ",
        "e\u0301",
        "\u00DF",
        "\u0130",
        "\u03A3 ",
        "\u0436",
        "\u8C22",
        "\u3002",
        "\uD55C ",
        "\u0915\u094D\u0937",
        "\u200B",
        "\u00AD",
        "\uFEFF",
        "\u00A0",
        "\u2028",
        "\U0001F468\u200D\U0001F469\u200D\U0001F467",
        "\U0001F1EB\U0001F1F7",
        "\u0301",
    });

    /// 1 ... limit
    std::size_t upTo(std::size_t limit) { return 1 + static_cast<std::size_t>(random_() % limit); }

    RandomTexts pieces_;
    std::mt19937_64 random_;
};

}  // namespace ravlin::tests

// Texts as people meet them, with the links between marks.

#include "Engine/Support/Links/LinkDetector.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace ravlin {
namespace {

constexpr std::string_view kBegin = "⟦";
constexpr std::string_view kEnd = "⟧";

/// In these texts the items named "r" are those that will be removed.
bool isRemoved(std::string_view rawName) {
    return rawName == "r";
}

std::vector<Link> linksOf(std::string_view text) {
    std::vector<Link> links;
    LinkDetector detector(text, isRemoved);
    while (const std::optional<Link> link = detector.next()) links.push_back(*link);
    return links;
}

std::string without(std::string text, std::string_view mark) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.erase(at, mark.size());
    return text;
}

/// The text with its links put between marks.
std::string marked(std::string_view text) {
    std::string result;
    std::size_t copied = 0;
    for (const Link& link : linksOf(text)) {
        result += text.substr(copied, link.begin - copied);
        result += kBegin;
        result += text.substr(link.begin, link.end - link.begin);
        result += kEnd;
        copied = link.end;
    }
    result += text.substr(copied);
    return result;
}

/// Expects exactly the links that are marked.
void expectLinks(std::initializer_list<const char*> texts) {
    for (const char* const text : texts) EXPECT_EQ(marked(without(without(text, kBegin), kEnd)), text);
}

TEST(LinkDetector, FindsLinksInChatAndMail) {
    expectLinks({
        "⟦https://a.test/⟧",
        "see ⟦https://a.test/item?id=7⟧ ok",
        "look: ⟦https://a.test/x⟧.",
        "⟦https://a.test/x⟧, ⟦https://b.test/y⟧; ⟦https://c.test/z⟧",
        "⟦https://a.test/x⟧!!! wow",
        "have you seen ⟦https://a.test/x⟧?",
        "really ⟦https://a.test/?id=1⟧?!",
        "⟦https://a.test/x⟧:",
        "⟦https://a.test/x⟧...",
        "⟦https://a.test/x⟧…",
        "⟦https://a.test/x⟧ 😀",
        "⟦https://a.test/x⟧\n⟦https://b.test/y⟧\r\n⟦https://c.test/z⟧\n",
        "> On Monday you wrote:\n> ⟦https://a.test/x⟧\n",
        "Unsubscribe <⟦https://a.test/u?x=1⟧>",
        "URL:⟦https://a.test/x⟧",
        "-⟦https://a.test/x⟧",
        "•⟦https://a.test/x⟧",
        "...⟦https://a.test/x⟧",
        "1. ⟦https://a.test/x⟧",
        "@ann ⟦https://a.test/x⟧ – please read",
        "⟦https://a.test/x⟧–",
        "⟦https://a.test/x⟧—and more",
        "⟦https://a.test/#what⟧?",
        "⟦https://a.test/⟧?",
        "⟦https://a.test/?a=1&⟧",
        "Bob’s page ‘⟦https://a.test/x⟧’ is down",
    });
}

TEST(LinkDetector, AcceptsEveryHostAfterAScheme) {
    expectLinks({
        "⟦http://localhost⟧",
        "⟦http://localhost:8080/x⟧",
        "⟦http://192.168.0.1:3000/?a=1⟧",
        "⟦http://[::1]/x⟧ ⟦http://[2001:db8::1]:8080/?a=1⟧",
        "⟦https://user:secret@a.test:8443/x⟧",
        "⟦https://user@a.test/⟧",
        "⟦https://例え.テスト/パス?鍵=値⟧",
        "⟦https://bücher.example/ä⟧",
        "⟦https://xn--bcher-kva.example/⟧",
        "⟦https://a.test./x⟧",
        "⟦HTTP://A.TEST/X⟧ ⟦Https://a.test⟧",
        "⟦https://a_b.test/⟧",
        "⟦http://a⟧",
        "http:// http:/// http://?a=1 http://#x http://:80/ http://. http://user@/x",
        "https:/a.test https//a.test :// ://a.test 1http://a.test",
    });
}

TEST(LinkDetector, KeepsPathsQueriesAndFragmentsTogether) {
    expectLinks({
        "⟦https://a.test/a-b_c.d~e!f$g&h+i,j;k=l:m@n%20*o⟧",
        "⟦https://a.test/#/route?x=1⟧",
        "⟦https://a.test/?q=a+b&c=d%20e&f[]=1&f[]=2⟧",
        "⟦https://a.test/?a=b=c&&d⟧",
        "⟦https://a.test/?url=https://b.test/?x=1⟧",
        "⟦https://web.archive.org/web/2020/http://b.test/⟧",
        "⟦https://a.test/?u=x:https://b.test/⟧",
        "⟦https://a.test/x*y*z⟧",
        "⟦https://a.test/it's⟧",
        "⟦https://a.test/?a=1|2|3⟧",
        "⟦https://a.test/@48.85,2.29,17z⟧",
        "⟦https://a.test/می‌خواهم⟧",
        "⟦https://a.test/?a=1,www.b.com,www.c.com⟧",
    });
}

TEST(LinkDetector, LeavesBracketsAndQuotesOutside) {
    expectLinks({
        "(⟦https://a.test/x⟧)",
        "(see ⟦https://a.test/x⟧).",
        "⟦https://a.test/x_(y)⟧",
        "(⟦https://a.test/x_(y)⟧)",
        "⟦https://a.test/(a(b)c)⟧)",
        "[⟦https://a.test/x⟧] {⟦https://a.test/x⟧} <⟦https://a.test/x⟧>",
        "⟦https://a.test/x⟧(see below)",
        "⟦https://a.test/x⟧(",
        "⟦https://a.test/x⟧[(a])",
        "\"⟦https://a.test/x⟧\" '⟦https://a.test/x⟧' `⟦https://a.test/x⟧`",
        "“⟦https://a.test/x⟧” „⟦https://a.test/x⟧“ ‘⟦https://a.test/x⟧’ «⟦https://a.test/x⟧» ‹⟦https://a.test/x⟧›",
        "('⟦https://a.test/x⟧','⟦https://b.test/y⟧')",
        "it's '⟦https://a.test/x⟧'s",
        "⟦https://a.test/x⟧'",
        "(⟦https://a.test/x⟧, ⟦https://b.test/y⟧)",
        "url(⟦https://a.test/x⟧);",
    });
}

TEST(LinkDetector, FindsLinksInMarkup) {
    expectLinks({
        "[text](⟦https://a.test/x⟧)",
        "[text](⟦https://a.test/x_(y)⟧ \"title\")",
        "![image](⟦https://a.test/x.png⟧)",
        "[⟦https://a.test/x⟧](⟦https://a.test/x⟧)",
        "[1]: ⟦https://a.test/x⟧",
        "*⟦https://a.test/x⟧* **⟦https://a.test/x⟧** _⟦https://a.test/x⟧_ ~~⟦https://a.test/x⟧~~",
        "**⟦https://a.test/x⟧**, and",
        "⟦https://a.test/x_⟧ ⟦https://a.test/*⟧",
        "| ⟦https://a.test/x⟧ | b |",
        "|⟦https://a.test/x⟧|b|",
        "`text <⟦https://a.test/x⟧>`_",
        "[[⟦https://a.test/x⟧][text]]",
        "[⟦https://a.test/x⟧ text]",
        "[url=⟦https://a.test/x⟧]text[/url] [url]⟦https://a.test/x⟧[/url]",
        "{{cite|url=⟦https://a.test/x⟧|title=T}}",
        "[text|⟦https://a.test/x⟧|smart-link]",
        "<⟦https://a.test/x⟧|text>",
        "\\href{⟦https://a.test/x⟧}{text}",
        "<a href=\"⟦https://a.test/x?a=1&amp;b=2⟧\">⟦https://a.test/x⟧</a>",
        "<a href='⟦https://a.test/x⟧'>x</a> <a href=⟦https://a.test/x⟧>x</a>",
        "⟦https://a.test/x⟧<br>more",
        "&lt;⟦https://a.test/x⟧&gt; &quot;⟦https://a.test/x⟧&quot;, &#39;⟦https://a.test/x⟧&#39;",
        "&lt;a href=&quot;⟦https://a.test/?a=1⟧&quot;&gt;x&lt;/a&gt;",
        "⟦https://a.test/?a=1⟧&amp;",
        "⟦https://a.test/?a=1⟧&nbsp;",
        "⟦https://a.test/x⟧]]>",
    });
}

TEST(LinkDetector, FindsLinksInCodeAndLogs) {
    expectLinks({
        "{\"url\":\"⟦https://a.test/x⟧\",\"n\":1}",
        "url = '⟦https://a.test/x⟧'; // ⟦https://b.test/y⟧",
        "const u = `⟦https://a.test/${id}?a=${b}⟧`;",
        "printf(\"⟦https://a.test/%s?a=%d⟧\\n\", s, d);",
        "curl -L ⟦https://a.test/x⟧; echo",
        "127.0.0.1 - - [20/Nov] \"GET ⟦http://a.test/x⟧ HTTP/1.1\" 200 \"⟦https://b.test/⟧\"",
        "12:34:56 INFO url=⟦https://a.test/x⟧ ms=12",
        "view-source:⟦https://a.test/x⟧",
        "a\t⟦https://a.test/x⟧\tb",
        "1,⟦https://a.test/x,2⟧",
        "std::cout << x; a:b::c",
        "{\"url\":\"https:\\/\\/a.test\\/x\"}",
        "⟦https://a.test/x⟧\\n⟦https://b.test/y⟧\\\"",
        "git clone ⟦https://a.test/x.git⟧ && cd x",
    });
}

TEST(LinkDetector, LeavesTextOfOtherScriptsOutside) {
    expectLinks({
        "中文⟦https://a.test/x⟧，然后",
        "请看⟦https://a.test/x⟧。",
        "（⟦https://a.test/x⟧）「⟦https://b.test/y⟧」『⟦https://c.test/z⟧』【⟦https://d.test⟧】《⟦https://e.test⟧》",
        "リンク：⟦https://a.test/x⟧、次",
        "링크: ⟦https://a.test/x⟧ 참고",
        "⟦https://a.test/x⟧！⟦https://b.test/y⟧？⟦https://c.test/z⟧；",
        "⟦https://a.test/x⟧｜⟦https://b.test/y⟧",
        "⟦https://a.test/x⟧\u3000次",
        "⟦https://a.test/?a=1&r=2⟧谢谢",
        "⟦https://a.test/?r=2⟧です。",
        "⟦https://a.test/?r=2⟧에서 봤어요",
        "⟦https://a.test/?r=2⟧😀 nice",
        "⟦https://a.test/?r=2⟧→next",
        "⟦https://a.test/?r⟧谢谢",
        "⟦https://a.test/?r=été⟧ ⟦https://a.test/?r=распродажа⟧",
        "⟦https://a.test/?r=谢谢&a=1⟧",
        "⟦https://a.test/?r=x⟧(谢谢)y",
        "⟦https://a.test/(?r=谢谢)⟧",
        "⟦https://a.test/?a=谢谢⟧",
        "⟦https://a.test/谢谢⟧",
        "⟦https://a.test/x⟧\u200b⟦https://b.test/y⟧",
        "⟦https://a.test/x⟧\u00a0⟦https://b.test/y⟧\ufeff",
        "⟦https://a.test/x⟧\ufffc⟦https://b.test/y⟧\ufffd",
        "请看⟦www.example.com⟧谢谢 ⟦www.example.com/x?a=1⟧。",
    });
}

TEST(LinkDetector, TakesForeignLettersRightBehindTheEqualsSignForTheValue) {
    expectLinks({
        "⟦https://a.test/p?id=1&r=微信⟧",
        "⟦https://a.test/p?r=微信⟧",
        "⟦https://a.test/p?r=微信⟧。谢谢",
        "⟦https://a.test/p?r=微信⟧，谢谢",
        "⟦https://a.test/p?r=微信⟧ 谢谢",
        "⟦https://a.test/p?r=微信2024春⟧ x",
        "(⟦https://a.test/p?r=微信⟧)",
        "⟦https://a.test/p?r=네이버⟧ ⟦https://a.test/p?r=ツイッター⟧ ⟦https://a.test/p?r=ไลน์⟧",
        "⟦www.a.com/?r=微信⟧ ⟦a.com/?r=微信⟧",
        "⟦https://a.test/p?r=wechat⟧谢谢 ⟦https://a.test/p?r=été⟧谢谢 ⟦https://a.test/p?r=1⟧谢谢",
        "⟦https://a.test/p?r=⟧😀 ⟦https://a.test/p?r=⟧→next",
        "⟦https://a.test/p?r=微信&r=x⟧谢谢",
        "⟦https://a.test/p?r⟧谢谢",
    });
}

TEST(LinkDetector, EndsAtNamesThatHTMLKnowsOnly) {
    expectLinks({
        "⟦https://a.test/p?r=x&flag⟧; next",
        "⟦https://a.test/p?r=x&flag⟧;",
        "⟦https://a.test/p?r=x&flag;b=2⟧",
        "⟦https://a.test/p?r=x⟧&copy; ⟦https://a.test/p?r=x⟧&lang; ⟦https://a.test/p?r=x⟧&nbsp;next",
        "⟦https://a.test/p?r=x⟧&rightarrow; ⟦https://a.test/p?r=x⟧&CounterClockwiseContourIntegral;",
        "⟦https://a.test/p?r=x&Copy⟧; ⟦https://a.test/p?r=x&nbspx⟧;",
    });
}

TEST(LinkDetector, TakesTheFullStopOfOtherScriptsInTheMiddleOfAHost) {
    expectLinks({
        "⟦http://www.foo。bar.com?r=x⟧",
        "⟦http://www.foo。bar.com/p?r=x⟧。",
        "⟦www.foo。bar.com?r=x⟧ ⟦www.example。co.uk/p⟧",
        "看⟦http://a.test⟧。谢谢 看⟦http://a.test⟧。Thanks 看⟦www.a.com⟧。谢谢",
        "⟦http://a.test⟧。⟦www.b.com/?r=x⟧ ⟦http://a.test⟧。⟦https://b.test⟧",
        "⟦http://a.test/x⟧。⟦b.com/?r=x⟧",
        "谢谢。⟦b.com/?r=x⟧",
    });
}

TEST(LinkDetector, FindsHostsWithWWW) {
    expectLinks({
        "⟦www.example.com⟧",
        "see ⟦www.example.com⟧.",
        "(⟦www.example.com⟧)",
        "⟦WWW.Example.COM⟧ ⟦Www.example.co.uk⟧",
        "⟦www.example.com:8080/x?a=1#y⟧",
        "⟦www.example.com?a=1⟧ ⟦www.example.com#x⟧",
        "⟦www.example.com⟧:",
        "⟦www.example.com⟧, ⟦www.example.org⟧",
        "⟦www.example.com⟧,⟦www.example.org⟧",
        "⟦www.example.com⟧...",
        "⟦www.bücher.de⟧ ⟦www.例え.jp/x⟧ ⟦www.xn--bcher-kva.de⟧ ⟦www.правительство.рф⟧",
        "⟦www.a_b.com/x⟧",
        "⟦www.com⟧",
        "*⟦www.example.com⟧* \"⟦www.example.com⟧\" |⟦www.example.com⟧|",
        "www.example.invalidtld www.localhost www. www www..com www.1.2.3",
        "x.www.example.com -www.example.com _www.example.com xwww.example.com",
        "/www.example.com @www.example.com ://www.example.com \\www.example.com =www.example.com",
        "ftp://www.example.com/?a=1 go.php?www.example.com",
        "www.bob.com@example.org www.bob.com+tag@example.org",
    });
}

TEST(LinkDetector, FindsOtherHostsOnlyWithAQuery) {
    expectLinks({
        "⟦example.com?a=1⟧ ⟦example.com/?a=1⟧ ⟦example.com/x/y?a=1&b=2#c⟧",
        "⟦shop.example.co.uk:8443/x?a=1⟧.",
        "(⟦example.com/?a=1⟧) \"⟦example.com/?a=1⟧\"",
        "中文 ⟦example.com/?a=1⟧",
        "⟦EXAMPLE.COM/?a=1⟧",
        "⟦example.com/?flag&a=1⟧",
        "⟦example.com/x?a=1⟧, ⟦example.org/?b=2⟧",
        "a.com,⟦b.com/?x=1⟧",
        "⟦x-y.com/?a=1⟧",
        "example.com example.com/x example.com/? example.com/?x example.com/#?a=1 example.com/?=1",
        "Yahoo!.com README.md setup.py e.g. i.e. U.S.A. 1.2.3 3.14?x=1",
        "github.com/x/y gcc.target/i386 configure.ac/Makefile.am registry.example.com/image:tag",
        "bob@example.com/?a=1 mail.bob@example.com?subject=x",
        "/example.com/?a=1 x/example.com?a=1 -example.com?a=1 #example.com?a=1 =example.com?a=1",
        "中文example.com/?a=1 éexample.com/?a=1 *example.com/?a=1",
        "localhost:3000/?a=1 10.0.0.1/?a=1 index.php?a=1 page.html?a=1",
        "search.pl?q=1 login.do?method=x README.md?raw=1 install.sh?x=1",
        "⟦allegro.pl/?q=1⟧ ⟦www.allegro.pl?q=1⟧ ⟦allegro.pl:443?q=1⟧ sub.allegro.pl?q=1",
        "if(e.name?t.id=1:u),t.chrome?t.webkit=!0:v",
        "what?example.com/?a=1",
        "Is it done?yes=1",
    });
}

TEST(LinkDetector, PassesOverAddressesAndOtherSchemes) {
    expectLinks({
        "mailto:ann@example.com",
        "mailto:ann@example.com?subject=x&body=https://a.test/?r=1 ⟦https://b.test/⟧",
        "MAILTO:ann@example.com?body=www.example.com",
        "<mailto:ann@example.com>, ⟦https://a.test/⟧",
        "ann@example.com ann.b+c@www.example.com",
        "ftp://a.test/?r=1 file:///tmp/x?r=1 git+https://a.test/x?r=1 ssh://git@a.test/",
        "fakehttps://a.test/?r=1",
        "jdbc:mysql://a.test/db?r=1",
        "intent://a.test/#Intent;scheme=https;u=https://b.test/?r=1;end",
        "ftp://a.test/,⟦https://b.test/⟧",
        "tel:+1234 javascript:alert(1) data:text/plain,x urn:isbn:1",
    });
}

TEST(LinkDetector, NeverTakesTwoLinksForOne) {
    expectLinks({
        "⟦https://a.test/?r=x⟧,⟦https://b.test/?r=y⟧",
        "⟦https://a.test/x⟧,⟦http://b.test/⟧;⟦https://c.test/⟧|⟦https://d.test/⟧",
        "⟦https://a.test/x⟧⟦https://b.test/y⟧",
        "⟦https://a.test/x⟧，⟦https://b.test/y⟧",
        "⟦https://a.test/?r=x⟧,⟦www.b.com/?r=y⟧,⟦c.com/?r=z⟧",
        "⟦www.a.com/?r=x⟧,⟦www.b.com/?r=y⟧",
        "⟦a.com/?r=x⟧,⟦b.com/?r=y⟧",
        "⟦https://a.test/?r=x⟧.⟦https://b.test/⟧",
        "⟦https://a.test/?r=x⟧,b.com/y",
        "⟦https://a.test/?r=x,y,z⟧",
        "⟦https://a.test/?r=x,www.b.com@c.test⟧",
        "⟦https://a.test/?r=1&2b;c⟧",
        "1,⟦https://a.test/?r=x⟧,Berlin",
        "1;⟦https://a.test/?r=x⟧;Berlin",
        "⟦https://a.test/⟧(⟦https://b.test/⟧)",
    });
}

TEST(LinkDetector, TellsWhereALinkGoesOnInAnotherNotation) {
    for (const char* const text :
         {"https://a.test/?r=1&amp;b=2", "https://a.test/?r=1&#038;b=2", "https://a.test/?r=1&AMP;b=2",
          "https://a.test/?r=1\\u0026b=2", "https://a.test/?r=1\\\\u0026b=2", "https://a.test/?r=1\\x26b=2",
          "https://a.test/?r=1\\&b=2", "https://a.test/?r=a\\_b", "https://a.test/?r=<name>&b=2",
          "https://a.test/?r={{ name }}&b=2", "https://a.test/?r=x-{{ name }}", "https://a.test/?r=$(id -u)",
          "https://a.test/?r=...", "https://a.test/?r=…&b=…"}) {
        const std::vector<Link> links = linksOf(text);
        ASSERT_EQ(links.size(), 1U) << text;
        EXPECT_FALSE(links[0].isWhole) << text;
    }
    for (const char* const text :
         {"https://a.test/?r=1&amp;", "https://a.test/?r=1\\n", "https://a.test/?r=1\\\"", "https://a.test/?r=1\\'",
          "https://a.test/?r=1\\u0022", "https://a.test/?r=1\\u003c", "https://a.test/?r={name}&b=2",
          "https://a.test/?r=1...", "https://a.test/?r=1(x", "https://a.test/?r=1<br>", "https://a.test/?r=.",
          "https://a.test/?r=1\\", "https://a.test/?r=\""}) {
        const std::vector<Link> links = linksOf(text);
        ASSERT_EQ(links.size(), 1U) << text;
        EXPECT_TRUE(links[0].isWhole) << text;
    }
}

TEST(LinkDetector, TellsWhetherThereIsAScheme) {
    const std::vector<Link> links = linksOf("https://a.test www.a.com a.com/?b=1 HTTP://a.test");
    ASSERT_EQ(links.size(), 4U);
    EXPECT_TRUE(links[0].hasScheme);
    EXPECT_FALSE(links[1].hasScheme);
    EXPECT_FALSE(links[2].hasScheme);
    EXPECT_TRUE(links[3].hasScheme);
}

TEST(LinkDetector, FindsLinksWhereverTheyStandInALongText) {
    for (const std::string_view link : {"http://a.test", "www.a.com", "a.com/?b=1"})
        for (std::size_t before = 0; before < 300; ++before)
            for (const std::size_t after : {0U, 1U, 300U}) {
                const std::string text = std::string(before, ' ') + std::string(link) + std::string(after, ' ');
                const std::vector<Link> links = linksOf(text);
                ASSERT_EQ(links.size(), 1U) << before;
                ASSERT_EQ(text.substr(links[0].begin, links[0].end - links[0].begin), link);
            }
}

TEST(LinkDetector, FindsNothingInTextsWithoutLinks) {
    for (const char* const text : {"", " ", ":", "?", "://", "www.", "a", "http", "http:", "http:/", "w.", "?a=1",
                                   "\xC3", "http://\xFF", "www.\xE4\xB8", "\xE4\xB8://"})
        EXPECT_TRUE(linksOf(text).empty()) << testing::PrintToString(text);
}

}  // namespace
}  // namespace ravlin

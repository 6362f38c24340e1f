#include "Engine/CleaningTransforms.h"
#include "Engine/Support/Characters/Unicode.h"
#include "Engine/TextTransform.h"
#include "tests/engine/oracles/PlainLinks.h"
#include "tests/engine/texts/AlphabetTexts.h"
#include "tests/engine/texts/HostileTexts.h"
#include "tests/engine/texts/LinkTokens.h"
#include "tests/engine/texts/RandomTexts.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ravlin {
namespace {

using TextTransforms::cleanURL;
using TextTransforms::invisibleScalars;
using TextTransforms::removeInvisibles;
using TextTransforms::stripTracking;
using TextTransforms::trackingKeys;

struct Vector {
    const char* text;
    const char* expected;
};

void expectCleaned(std::initializer_list<Vector> vectors) {
    for (const Vector& vector : vectors) EXPECT_EQ(stripTracking(vector.text), vector.expected) << vector.text;
}

void expectUnchanged(std::initializer_list<const char*> texts) {
    for (const char* const text : texts) EXPECT_EQ(stripTracking(text), text);
}

// --- Tracking parameters ---------------------------------------------------------------------------------------------

TEST(StripTracking, RemovesTrackingParametersFromLinks) {
    expectCleaned({
        {"see https://shop.test/item?id=7&utm_source=mail&fbclid=abc#top ok", "see https://shop.test/item?id=7#top ok"},
        {"https://a.test/?gclid=1", "https://a.test/"},
        {"https://a.test?gclid=1", "https://a.test"},
        {"https://a.test/?gclid", "https://a.test/"},
        {"https://a.test/?gclid=", "https://a.test/"},
        {"https://a.test/?utm_=1", "https://a.test/"},
        {"https://a.test/?UTM_Source=x&FBCLID=y&wt.mc_id=z", "https://a.test/"},
        {"https://a.test/?WT.MC_ID=1&icid=2&ICID=3", "https://a.test/"},
        {"https://a.test/?utm%5Fsource=x&id=1", "https://a.test/?id=1"},
        {"https://a.test/?%67clid=x&id=1", "https://a.test/?id=1"},
        {"https://a.test/?ref=1&source=2&cid=3&id=4&q=5&page=6", "https://a.test/?id=4&q=5&page=6"},
        {"https://a.test/?id=1&utm_source=x&id=1&id=2", "https://a.test/?id=1&id=1&id=2"},
        {"https://a.test/?&utm_source=x", "https://a.test/"},
        {"https://a.test/?&utm_source=x#t", "https://a.test/?#t"},
        {"https://a.test/?utm_source=x#t", "https://a.test/#t"},
        {"https://a.test/?utm_source=x&", "https://a.test/"},
        {"https://a.test/?id=1&utm_source=x&", "https://a.test/?id=1&"},
        {"https://a.test/?utm_source=x?", "https://a.test/?"},
        {"https://a.test/?id=1&utm_source=x?", "https://a.test/?id=1?"},
        {"HTTPS://A.Test/?utm_source=x", "HTTPS://A.Test/"},
        {"http://localhost:8080/x?utm_source=x", "http://localhost:8080/x"},
        {"http://192.168.0.1/?utm_source=x", "http://192.168.0.1/"},
        {"http://[::1]:80/?utm_source=x&a=1", "http://[::1]:80/?a=1"},
        {"https://user:pass@a.test:8443/?utm_source=x", "https://user:pass@a.test:8443/"},
        {"https://bücher.example/?utm_source=x", "https://bücher.example/"},
        {"https://a.test/?ref=https://b.test/?id=1&x=2", "https://a.test/?x=2"},
        {"https://a.test/?u=https://b.test/?utm_source=x&x=2", "https://a.test/?u=https://b.test/?utm_source=x&x=2"},
        {"https://a.test/?id=1#a?b&utm_source=x", "https://a.test/?id=1#a?b&utm_source=x"},
    });
}

TEST(StripTracking, WritesWhatItKeepsByteForByte) {
    expectCleaned({
        {"https://a.test/?q=a%20b+c&utm_source=x", "https://a.test/?q=a%20b+c"},
        {"https://a.test/?q=a%2Fb%3D&utm_source=x", "https://a.test/?q=a%2Fb%3D"},
        {"https://a.test/?a=b=c&&=d&e&utm_source=x", "https://a.test/?a=b=c&&=d&e"},
        {"https://a.test/?p[]=1&p[]=2&utm_source=x", "https://a.test/?p[]=1&p[]=2"},
        {"https://a.test/?x=%E9&y=%zz&utm_source=x", "https://a.test/?x=%E9&y=%zz"},
        {"https://a.test/?x=%41é&utm_source=x", "https://a.test/?x=%41é"},
        {"https://a.test/ä%2f?utm_source=x", "https://a.test/ä%2f"},
    });
}

TEST(StripTracking, KeepsOtherParameters) {
    expectUnchanged({
        "https://a.test/?utmx=1&utm=2&xutm_source=3&refs=4&gclidx=5&Source1=6",
        "https://a.test/?a=1;utm_source=x",
        "https://a.test/?%zz=1&utm_%E9=2&=gclid",
        "https://a.test/#/r?utm_source=x",
        "https://a.test/utm_source=x/gclid",
        "https://a.test/?",
        "https://a.test/?#top",
        "https://a.test/??",
        "https://a.test/?id=1?",
        "https://a.test/?a=utm_source",
        "https://a.test/?amp;utm_source=1",
    });
}

TEST(StripTracking, CleansLinksInChatAndMail) {
    expectCleaned({
        {"look https://a.test/?utm_source=x, it's great!", "look https://a.test/, it's great!"},
        {"(https://a.test/?utm_source=x)", "(https://a.test/)"},
        {"seen https://a.test/?utm_source=x?!", "seen https://a.test/?!"},
        {"https://a.test/?utm_source=x...", "https://a.test/..."},
        {"“https://a.test/?utm_source=x”", "“https://a.test/”"},
        {"‘https://a.test/?utm_source=x’", "‘https://a.test/’"},
        {"Unsubscribe <https://a.test/u?id=1&utm_source=x>", "Unsubscribe <https://a.test/u?id=1>"},
        {"> https://a.test/?utm_source=x\r\n> https://b.test/?ref=y\r\n", "> https://a.test/\r\n> https://b.test/\r\n"},
        {"- https://a.test/?fbclid=x\n- https://b.test/?gclid=y\n", "- https://a.test/\n- https://b.test/\n"},
        {"https://a.test/?utm_source=x😀", "https://a.test/😀"},
        {"https://a.test/?igsh=x==", "https://a.test/"},
        {"https://a.test/?utm_source=x,https://b.test/?utm_source=y", "https://a.test/,https://b.test/"},
        {"https://a.test/?utm_source=x,www.b.com/?gclid=y&a=1", "https://a.test/,http://www.b.com/?a=1"},
        {"https://a.test/?utm_source=x;http://b.test/|http://c.test", "https://a.test/;http://b.test/|http://c.test"},
        {"https://a.test/?utm_source=xhttps://b.test/?utm_source=y", "https://a.test/https://b.test/"},
        {"https://youtu.be/x?si=1&t=5 https://t.co/x?ref_src=y", "https://youtu.be/x?si=1&t=5 https://t.co/x"},
    });
}

TEST(StripTracking, CleansLinksInMarkup) {
    expectCleaned({
        {"[t](https://a.test/?utm_source=x)", "[t](https://a.test/)"},
        {"[t](https://a.test/x_(y)?utm_source=x \"t\")", "[t](https://a.test/x_(y) \"t\")"},
        {"**https://a.test/?utm_source=x**", "**https://a.test/**"},
        {"_https://a.test/?utm_source=x_", "_https://a.test/_"},
        {"|https://a.test/?utm_source=x|b|", "|https://a.test/|b|"},
        {"<https://a.test/?utm_source=x|text>", "<https://a.test/|text>"},
        {"{{cite|url=https://a.test/?utm_source=x|title=T}}", "{{cite|url=https://a.test/|title=T}}"},
        {"[url]https://a.test/?utm_source=x[/url]", "[url]https://a.test/[/url]"},
        {"<a href=\"https://a.test/?utm_source=x\">x</a>", "<a href=\"https://a.test/\">x</a>"},
        {"<a href='https://a.test/?utm_source=x'>x</a>", "<a href='https://a.test/'>x</a>"},
        {"<a href=https://a.test/?utm_source=x>x</a>", "<a href=https://a.test/>x</a>"},
        {"https://a.test/?utm_source=x<br>y", "https://a.test/<br>y"},
        {"<a href=\"x\">https://a.test/p/?igsh=MWQ1ZGUxMzBkMA==</a>", "<a href=\"x\">https://a.test/p/</a>"},
        {"[url]https://a.test/p/?igsh=MWQ1ZGUxMzBkMA==[/url]", "[url]https://a.test/p/[/url]"},
        {"https://a.test/p/?id=1&igsh=MWQ1ZGUxMzBkMA==<b>y</b>", "https://a.test/p/?id=1<b>y</b>"},
        {"https://a.test/p/?igsh=MWQ1ZGUxMzBkMA==...", "https://a.test/p/..."},
        {"<p>https://a.test/?id=1&gclid=</p>", "<p>https://a.test/?id=1</p>"},
        {"https://a.test/?gclid=<br/>y", "https://a.test/<br/>y"},
        {"https://a.test/?utm_source=50%<BR>y", "https://a.test/<BR>y"},
        {"&lt;a href=&quot;https://a.test/?utm_source=x&quot;&gt;", "&lt;a href=&quot;https://a.test/&quot;&gt;"},
        {"(&#39;https://a.test/?utm_source=x&#39;,1)", "(&#39;https://a.test/&#39;,1)"},
        {"https://a.test/?utm_source=x&amp; y", "https://a.test/&amp; y"},
        {"https://a.test/?utm_source=x&nbsp;y", "https://a.test/&nbsp;y"},
        {"\\href{https://a.test/?utm_source=x}{t}", "\\href{https://a.test/}{t}"},
    });
}

TEST(StripTracking, CleansLinksInCodeLogsAndTables) {
    expectCleaned({
        {"{\"u\":\"https://a.test/?utm_source=x\"}", "{\"u\":\"https://a.test/\"}"},
        {"u = 'https://a.test/?utm_source=x' + y", "u = 'https://a.test/' + y"},
        {"`https://a.test/?utm_source=${s}&id=${i}`", "`https://a.test/?id=${i}`"},
        {"https://a.test/?utm_source=x\\nhttps://b.test/?ref=y\\\"", "https://a.test/\\nhttps://b.test/\\\""},
        {"\"GET http://a.test/?utm_source=x HTTP/1.1\"", "\"GET http://a.test/ HTTP/1.1\""},
        {"a\thttps://a.test/?utm_source=x\tb", "a\thttps://a.test/\tb"},
        {"1,https://a.test/?utm_source=x,Berlin", "1,https://a.test/,Berlin"},
        {"1;\"https://a.test/?utm_source=x\";2", "1;\"https://a.test/\";2"},
    });
}

TEST(StripTracking, LeavesTextOfOtherScriptsAlone) {
    expectCleaned({
        {"请看https://a.test/?utm_source=x，谢谢", "请看https://a.test/，谢谢"},
        {"https://a.test/?id=1&utm_source=x谢谢", "https://a.test/?id=1谢谢"},
        {"https://a.test/?utm_source=xです。", "https://a.test/です。"},
        {"https://a.test/?utm_source=x에서", "https://a.test/에서"},
        {"（https://a.test/?utm_source=x）", "（https://a.test/）"},
        {"「https://a.test/?utm_source=x」", "「https://a.test/」"},
        {"https://a.test/?utm_campaign=été", "https://a.test/"},
        {"https://a.test/?utm_campaign=распродажа", "https://a.test/"},
        {"https://a.test/?utm_campaign=谢谢&id=1", "https://a.test/?id=1"},
        {"https://a.test/p?id=1&utm_campaign=微信", "https://a.test/p?id=1"},
        {"https://a.test/p?utm_campaign=微信", "https://a.test/p"},
        {"https://a.test/p?utm_campaign=wechat谢谢", "https://a.test/p谢谢"},
        {"http://www.foo。bar.com?utm_source=x", "http://www.foo。bar.com"},
    });
}

TEST(StripTracking, KeepsTheQuestionMarkOfAParameterBeforeASemicolon) {
    expectCleaned({
        {"https://a.test/p?utm_source=x&flag; next", "https://a.test/p?flag; next"},
        {"https://a.test/p?utm_source=x&copy; next", "https://a.test/p&copy; next"},
        {"https://a.test/p?utm_source=x&lang; next", "https://a.test/p&lang; next"},
    });
}

TEST(StripTracking, CompletesLinksWithoutAScheme) {
    expectCleaned({
        {"www.example.com", "http://www.example.com"},
        {"see www.example.com, ok", "see http://www.example.com, ok"},
        {"www.example.com/?utm_source=x&a=1", "http://www.example.com/?a=1"},
        {"WWW.EXAMPLE.COM/?a=1", "http://WWW.EXAMPLE.COM/?a=1"},
        {"example.com/?utm_source=x", "http://example.com/"},
        {"example.com?id=1&gclid=2", "http://example.com?id=1"},
        {"example.com/?id=1", "http://example.com/?id=1"},
        {"www.a.com/?utm_source=x,www.b.com/?ref=y", "http://www.a.com/,http://www.b.com/"},
        {"www.a.com/?x=1&amp;utm_source=2", "http://www.a.com/?x=1&amp;utm_source=2"},
    });
}

TEST(StripTracking, LeavesEverythingElseAsItIs) {
    expectUnchanged({
        "",
        " \t\r\n\n  no links  \n",
        "mailto:ann@example.com?utm_source=x",
        "mailto:ann@example.com?body=https://a.test/?utm_source=x",
        "ann@example.com/?utm_source=x",
        "ftp://a.test/?utm_source=x",
        "fakehttps://a.test/?utm_source=x",
        "/x?utm_source=y ?utm_source=y utm_source=y",
        "example.com example.com/x README.md e.g. Yahoo!.com",
        "https://a.test/?id=7&amp;utm_source=x",
        "https://a.test/?utm_source=x&amp;id=7",
        "https://a.test/?utm_source=x&#038;id=7",
        "https://a.test/?utm_source=x\\u0026id=7",
        "https://a.test/?utm_source=x\\&id=7",
        "https://a.test/?ref=news\\_letter",
        "https://a.test/?ref=<ref>&id=<id>",
        "https://a.test/?id=1&ref=<broker>",
        "https://a.test/?ref={{ ref }}&id={{ id }}",
        "https://a.test/?ref=…",
        "{\"url\":\"https:\\/\\/a.test\\/?utm_source=x\"}",
        "https://web.archive.org/web/2020/https://a.test/",
    });
}

/// Every link in every surrounding text, which stays.
TEST(StripTracking, NeverTouchesWhatSurroundsALink) {
    const Vector links[] = {
        {"https://a.test/?utm_source=x", "https://a.test/"},
        {"https://a.test/x_(y)?id=1&gclid=2", "https://a.test/x_(y)?id=1"},
        {"http://[::1]:80/a?ref=1#top", "http://[::1]:80/a#top"},
        {"HTTP://user@localhost:1/?fbclid=x&b", "HTTP://user@localhost:1/?b"},
        {"www.example.com/?utm_source=x", "http://www.example.com/"},
        {"https://a.test/x", "https://a.test/x"},
    };
    const Vector surroundings[] = {
        {"", ""},
        {" ", " "},
        {"\n", "\n"},
        {"\t", "\t"},
        {"(", ")"},
        {"[", "]"},
        {"{", "}"},
        {"<", ">"},
        {"\"", "\""},
        {"'", "'"},
        {"`", "`"},
        {"“", "”"},
        {"„", "“"},
        {"‘", "’"},
        {"«", "»"},
        {"‹", "›"},
        {"（", "）"},
        {"「", "」"},
        {"【", "】"},
        {"《", "》"},
        {"*", "*"},
        {"**", "**"},
        {"|", "|"},
        {"([", "])."},
        {"", "."},
        {"", ", and"},
        {"", ";"},
        {"", ":"},
        {"", "!"},
        {"", "?"},
        {"", "?!"},
        {"", "..."},
        {"", "…"},
        {"", "—x"},
        {"", "。"},
        {"", "，x"},
        {"", "</a>"},
        {"", "&gt;"},
        {"", "&quot;>"},
        {"", "\\n"},
        {"", "\\\""},
        {"", "\u00a0x"},
        {"", "\u200bx"},
        {"中", "。"},
        {"", ",https://z.test"},
        {"", "|http://z.test"},
        {"", "，https://z.test"},
    };
    for (const Vector& link : links)
        for (const Vector& around : surroundings) {
            const std::string text = std::string(around.text) + link.text + around.expected;
            EXPECT_EQ(stripTracking(text), std::string(around.text) + link.expected + around.expected) << text;
        }
}

TEST(StripTracking, AcceptsTextsUpToItsLimit) {
    const std::string link = "https://a.test/?utm_source=x ";
    const std::string atLimit = tests::filled(link, "a", "", TextTransforms::kMaxTrackingSize);
    ASSERT_EQ(atLimit.size(), 1'048'576U);
    EXPECT_EQ(stripTracking(atLimit), "https://a.test/ " + atLimit.substr(link.size()));
    EXPECT_EQ(stripTracking(atLimit + "a"), atLimit + "a");
}

TEST(StripTracking, IsReachedThroughTheCatalogue) {
    EXPECT_EQ(TextTransform(TextTransform::stripTracking).apply("https://a.test/?gclid=1"), "https://a.test/");
    EXPECT_EQ(TextTransform(TextTransform::removeInvisibles).apply("a\u200bb"), "ab");
}

TEST(CleanURL, TakesAURLApart) {
    EXPECT_EQ(cleanURL("https://a.test/?gclid=1"), "https://a.test/");
    EXPECT_EQ(cleanURL("https://a.test/?a=1&gclid=1#x"), "https://a.test/?a=1#x");
    EXPECT_EQ(cleanURL("https://a.test/?"), "https://a.test/?");
    EXPECT_EQ(cleanURL("https://a.test/?#x"), "https://a.test/?#x");
    EXPECT_EQ(cleanURL("https://a.test/?a=b?&ref=1"), "https://a.test/?a=b");
    EXPECT_EQ(cleanURL("https://a.test/?id=7&amp;utm_source=x"), "https://a.test/?id=7&amp;utm_source=x");
    EXPECT_EQ(cleanURL(""), "");
}

TEST(TrackingKeys, AreThese) {
    std::istringstream expected(
        "gclid gclsrc dclid gbraid wbraid gad gad_source gad_campaignid gcl_au ga_source ga_medium ga_term "
        "ga_content ga_campaign ga_place _ga _gl wickedid msclkid mc_eid mc_cid fbclid fb_action_ids "
        "fb_action_types fb_ref fb_source igshid igsh instagram_shared_post ttclid tt_medium tt_content twclid "
        "twterm twsrc twcamp twgr yclid ysclid _openstat _hsenc _hsmi __hssc __hstc __hsfp hsa_acc hsa_ad hsa_cam "
        "hsa_grp hsa_kw hsa_mt hsa_net hsa_src hsa_tgt hsa_ver hsctatracking mkt_tok mc_tc vero_id vero_conv "
        "oly_enc_id oly_anon_id _kx trk_contact trk_msg trk_module trk_sid s_cid ef_id s_kwcid elqtrack "
        "elqcampaignid elqcst elqcsid pk_campaign pk_kwd pk_source pk_medium pk_content pk_cid pk_vid "
        "piwik_campaign piwik_kwd matomo_campaign matomo_kwd __s otc obclid tblci stkw ref ref_src ref_url "
        "referrer referral source campaign campaign_id cmpid campaignid cid scid spm scm trk trkcampaign trkparams "
        "guccounter guce_referrer guce_referrer_sig ck_subscriber_id rb_clickid soc_src soc_trk _branch_match_id "
        "ml_subscriber ml_subscriber_hash wt_mc wt_zmc WT.mc_id ICID icid vgo_ee redirect_log_mongo_id "
        "redirect_mongo_id sb_referer_host");
    using Word = std::istream_iterator<std::string>;
    EXPECT_THAT(trackingKeys, testing::ElementsAreArray(std::vector<std::string>(Word(expected), Word())));
    EXPECT_EQ(std::set(trackingKeys.begin(), trackingKeys.end()).size(), 126U);
}

TEST(TrackingKeys, AreRemovedInEveryCase) {
    for (const std::string_view key : trackingKeys) {
        for (const std::string& name : {std::string(key), Unicode::upperCased(key), Unicode::lowerCased(key)}) {
            EXPECT_EQ(cleanURL("https://a.test/?x=1&" + name + "=2"), "https://a.test/?x=1") << name;
            const std::string others = "https://a.test/?" + name + "~=1&~" + name + "=2";
            EXPECT_EQ(cleanURL(others), others);
        }
    }
}

TEST(TrackingKeys, AreComparedInLowerCaseOfAllScripts) {
    EXPECT_EQ(cleanURL("?tr\u212a=1&a=2"), "?a=2");  // the Kelvin sign is a "k" in lower case
    EXPECT_EQ(cleanURL("?%E2%84%AAx=1"), "?%E2%84%AAx=1");
    EXPECT_EQ(cleanURL("?ref\u0301=1"), "?ref\u0301=1");
}

// --- Properties ------------------------------------------------------------------------------------------------------

std::uint64_t numberFromEnvironment(const char* name, std::uint64_t otherwise) {
    const char* const value = std::getenv(name);
    return value == nullptr ? otherwise : std::strtoull(value, nullptr, 10);
}

/// A few texts by default, RAVLIN_DIFFERENTIAL_TEXTS on request.
TEST(StripTrackingProperty, OnlyRemovedItemsAndCompletedSchemesDiffer) {
    const std::uint64_t count = numberFromEnvironment("RAVLIN_DIFFERENTIAL_TEXTS", 60'000);
    const std::uint64_t seed = numberFromEnvironment("RAVLIN_DIFFERENTIAL_SEED", 1);
    tests::RandomTexts texts(tests::kLinkTokens, seed);
    std::uint64_t changed = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string text = texts.next();
        const std::string result = stripTracking(text);
        changed += static_cast<std::uint64_t>(result != text);
        const auto where = [&] { return "text " + std::to_string(i) + ": " + testing::PrintToString(text); };
        ASSERT_EQ(result, tests::cleanedAround(text)) << where();
        const char* const broken = tests::brokenRuleOfLinks(text);
        ASSERT_EQ(broken, nullptr) << broken << " in " << where();
    }
    RecordProperty("changed", std::to_string(changed));
    EXPECT_GT(changed, count / 20) << "the texts give the rules too little to do";
}

TEST(StripTrackingProperty, TextsWithoutLinksStay) {
    tests::AlphabetTexts texts(tests::kTextAlphabet, 60);
    for (int i = 0; i < 20'000; ++i) {
        const std::string text = texts.next();
        ASSERT_EQ(stripTracking(text), text);
    }
}

/// This machine's documents: those that are not large, or up to RAVLIN_DOCUMENT_SIZE on request.
TEST(StripTrackingProperty, HoldsForDocuments) {
    namespace fs = std::filesystem;
    const std::uint64_t largest = numberFromEnvironment("RAVLIN_DOCUMENT_SIZE", 20'000);  // bytes
    int count = 0;
    std::error_code error;
    fs::recursive_directory_iterator entry("/usr/share/doc", fs::directory_options::skip_permission_denied, error);
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        std::error_code ignored;
        if (!entry->is_regular_file(ignored) || entry->file_size(ignored) > largest) continue;
        std::ostringstream content;
        content << std::ifstream(entry->path(), std::ios::binary).rdbuf();
        const std::string text = std::move(content).str();
        if (!Unicode::isValidUTF8(text) || text.size() > TextTransforms::kMaxTrackingSize) continue;
        ASSERT_EQ(stripTracking(text), tests::cleanedAround(text)) << entry->path();
        const char* const broken = tests::brokenRuleOfLinks(text);
        ASSERT_EQ(broken, nullptr) << broken << " in " << entry->path();
        ++count;
    }
    RecordProperty("documents", count);
    if (count == 0) GTEST_SKIP() << "no documents on this machine";
}

// --- Invisible characters --------------------------------------------------------------------------------------------

TEST(RemoveInvisibles, DeletesWhatIsNotSeen) {
    EXPECT_EQ(removeInvisibles(""), "");
    EXPECT_EQ(removeInvisibles("a\u200Bb\u00ADc\uFEFF"), "abc");
    EXPECT_EQ(removeInvisibles("\uFEFFabc"), "abc");
    EXPECT_EQ(removeInvisibles("\u202Aa\u202C\u2066b\u2069"), "ab");
    EXPECT_EQ(removeInvisibles("\u200B\u200B\u200B"), "");
    EXPECT_EQ(removeInvisibles("👨\u200D👩"), "👨👩");
    EXPECT_EQ(removeInvisibles("\u2060é\u2064漢\uFFF9"), "é漢");
}

TEST(RemoveInvisibles, LeavesTheRest) {
    for (const char* const text : {"a\u00A0b", "a\u202Fb", "\u2065", "\u034F", "❤\uFE0F", "\U000E0001\U000E007F",
                                   "e\u0301", " \t\r\n", "\u2028\u2029\u0085", "\u3000", "\x7F\x01", "plain"})
        EXPECT_EQ(removeInvisibles(text), text);
    EXPECT_EQ(removeInvisibles("a\xFF\xE2\x80"), "a\xFF\xE2\x80");
}

TEST(RemoveInvisibles, LooksAtEveryCodePoint) {
    const std::set<char32_t> invisible = {0x00AD, 0x061C, 0x180E, 0x200B, 0x200C, 0x200D, 0x200E, 0x200F, 0x202A,
                                          0x202B, 0x202C, 0x202D, 0x202E, 0x2060, 0x2061, 0x2062, 0x2063, 0x2064,
                                          0x2066, 0x2067, 0x2068, 0x2069, 0xFEFF, 0xFFF9, 0xFFFA, 0xFFFB, 0xFFFC};
    EXPECT_EQ(std::set(invisibleScalars.begin(), invisibleScalars.end()), invisible);
    std::string all;
    std::string expected;
    for (char32_t scalar = 0; scalar <= 0x10FFFF; ++scalar) {
        if (scalar >= 0xD800 && scalar <= 0xDFFF) continue;
        Unicode::append(all, scalar);
        if (!invisible.contains(scalar)) Unicode::append(expected, scalar);
    }
    EXPECT_TRUE(removeInvisibles(all) == expected);
}

}  // namespace
}  // namespace ravlin

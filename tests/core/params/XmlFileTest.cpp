#include "core/params/PartFile.h"
#include "core/params/XmlFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vesk::tolvane;

namespace
{
constexpr size_t cap = 4 * 1024 * 1024;

juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}
} // namespace

// Each of these is well-formed, and the framework reads each as written.
TEST (XmlFile, LetsWellFormedDocumentsThrough)
{
    const char* const documents[] = {
        "<a/>",
        "  \r\n<a></a>\r\n",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ROOT x=\"1\" y='two'>\r\n  <CHILD/>\r\n</ROOT>\r\n",
        "<!-- before --><a><!-- inside <b> & --><b>text &amp; &LT;more&gt; &#65;&#x42;&#X43;</b></a><!-- after -->",
        "<a><![CDATA[ <b> & </c> ]]></a>",
        "<a v=\"&quot;&apos;&lt;&gt;&amp;&#10;\" w = \"x\"></a >",
        "<a>caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5</a>",
        "<a/> trailing text the parser never reads",
    };
    for (const char* text : documents)
    {
        const auto xml = parseXmlText (juce::String::fromUTF8 (text), cap);
        EXPECT_NE (xml, nullptr) << text;
    }

    EXPECT_NE (parseXmlText (nested (maxXmlDepth), cap), nullptr);
}

// What the framework's own writer makes always reads back, whatever the attribute and
// text hold.
TEST (XmlFile, ReadsBackWhatTheWriterWrites)
{
    juce::String everything;
    for (juce::juce_wchar c = 1; c < 128; ++c)
        everything += juce::String::charToString (c);
    everything += juce::String::fromUTF8 (" \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5 <?x?> &#x &<a;");

    juce::XmlElement root ("VESK_TOLVANE");
    root.setAttribute ("value", everything);
    auto* child = root.createNewChildElement ("CHILD");
    child->addTextElement (everything.removeCharacters ("\r")); // the parser reads a CR in text as a line end
    child->createNewChildElement ("GRANDCHILD")->setAttribute ("n", 3);

    vesk::test::TempFolder temp;
    const auto file = temp / "doc.xml";
    ASSERT_TRUE (writeXmlFile (root, file));
    const auto back = parseXmlFile (file);
    ASSERT_NE (back, nullptr);
    EXPECT_TRUE (back->isEquivalentTo (&root, false));
    EXPECT_EQ (back->getStringAttribute ("value"), everything);

    ASSERT_NE (parseXmlText (root.toString(), cap), nullptr);
}

// Each of these hangs, over-reads or overflows the framework's parser, or reaches it
// only through its error recovery; each is refused at once. A regression would hang
// (the test run's timeout catches it) or crash.
TEST (XmlFile, RefusesWhatTheParserCannotTakeSafely)
{
    struct Case { const char* why; juce::String text; };
    const std::vector<Case> cases = {
        { "a processing instruction followed by text loops forever", "<a><?x?>b</a>" },
        { "a processing instruction before the root", "<?x?><a/>" },
        { "a second declaration", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><a/>" },
        { "a declaration never closed", "<?xml version=\"1.0\"" },
        { "a processing instruction after the root", "<a/><?x?>" },
        { "an unfinished hex reference at the end reads past it", "<a>&#X" },
        { "an unfinished hex reference in an attribute", "<a b=\"&#x12" },
        { "a hex reference without its semicolon", "<a>&#x41</a>" },
        { "a decimal reference without digits", "<a>&#;</a>" },
        { "a reference too long for the parser", "<a>&#x123456789;</a>" },
        { "an unknown entity", "<a>&nbsp;</a>" },
        { "markup smuggled in as an entity name", "<r>&<a><a><a>;</r>" },
        { "a bare ampersand", "<a>fish & chips</a>" },
        { "nesting past the bound", nested (maxXmlDepth + 1) },
        { "30,000 levels overflow the stack", nested (30000) },
        { "error recovery resumes inside an attribute", "<r><a \"x/>\"><a \"x/>\"></a></a></r>" },
        { "an attribute without quotes", "<a b=1/>" },
        { "an attribute without a value", "<a b/>" },
        { "an attribute given twice", "<a b=\"1\" c=\"2\" b=\"3\"/>" },
        { "an attribute given twice deeper down", "<r><s><a b=\"1\" b=\"1\"/></s></r>" },
        { "a blank between the bracket and the name", "<r>< a/></r>" },
        { "a name beyond ASCII", juce::String::fromUTF8 ("<caf\xc3\xa9/>") },
        { "a document never closed", "<a><b></b>" },
        { "a closing tag at the top", "</a>" },
        { "text before the root", "x<a/>" },
        { "CDATA outside the root", "<![CDATA[x]]><a/>" },
        { "an unterminated comment", "<a><!-- </a>" },
        { "an unterminated CDATA section", "<a><![CDATA[ </a>" },
        { "a DOCTYPE", "<!DOCTYPE a [<!ENTITY e \"eeee\">]><a>&e;</a>" },
        { "nothing at all", "" },
        { "only blanks", "  \r\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseXmlText (c.text, cap), nullptr) << c.why;

    // A multi-byte sequence cut short, which the framework would step past the end of.
    for (const char* broken : { "<a>\xf0\x9f</a>", "<a>\xc3", "<a b=\"\xe2\x82\">x</a>", "<a>\xff</a>" })
        EXPECT_FALSE (isSafeXmlText (broken, std::strlen (broken))) << broken;
}

TEST (XmlFile, CapsTheSize)
{
    const auto text = "<a>" + juce::String::repeatedString ("x", 1000) + "</a>";
    EXPECT_NE (parseXmlText (text, 1007), nullptr);
    EXPECT_EQ (parseXmlText (text, 1006), nullptr);

    vesk::test::TempFolder temp;
    const auto file = temp / "doc.xml";
    ASSERT_TRUE (file.replaceWithText (text));
    EXPECT_NE (parseXmlFile (file, 1007), nullptr);
    EXPECT_EQ (parseXmlFile (file, 1006), nullptr);
    EXPECT_EQ (parseXmlFile (temp / "missing.xml"), nullptr);
}

// Bytes in memory, as a saved state arrives, decode as a file's do.
TEST (XmlFile, ReadsBytesInMemory)
{
    const char utf8[] = "\xef\xbb\xbf<a b=\"caf\xc3\xa9\"/>";
    const auto fromUtf8 = parseXmlData (utf8, sizeof (utf8) - 1, cap);
    ASSERT_NE (fromUtf8, nullptr);
    EXPECT_EQ (fromUtf8->getStringAttribute ("b"), juce::String::fromUTF8 ("caf\xc3\xa9"));

    const unsigned char utf16[] = { 0xff, 0xfe, '<', 0, 'a', 0, '/', 0, '>', 0 };
    EXPECT_NE (parseXmlData (utf16, sizeof (utf16), cap), nullptr);

    EXPECT_EQ (parseXmlData (utf8, sizeof (utf8) - 1, sizeof (utf8) - 2), nullptr);
    EXPECT_EQ (parseXmlData (utf8, 3, cap), nullptr); // a lone byte-order mark
    EXPECT_EQ (parseXmlData ("<a><?x?>b</a>", 13, cap), nullptr);
    EXPECT_EQ (parseXmlData (nullptr, 0, cap), nullptr);
}

// The part files that hung or crashed the loader before it screened its text.
TEST (XmlFile, HostilePartFilesFailPromptly)
{
    vesk::test::TempFolder temp;
    struct Case { const char* name; juce::String content; };
    const std::vector<Case> cases = {
        { "Hang.part", "<a><?x?>b</a>" },
        { "OverRead.part", "<a>&#X" },
        { "Deep.part", nested (30000) }, // about 210 KB of nesting, far under the size cap
    };
    for (const auto& c : cases)
    {
        const auto file = temp / c.name;
        ASSERT_TRUE (file.replaceWithText (c.content));
        NamedPart out { "UNCHANGED", "SENTINEL", {} };
        EXPECT_FALSE (loadPartFile (file, out)) << c.name;
        EXPECT_EQ (out.name, "UNCHANGED");
    }

    // A lone byte-order mark: the framework's decoder reads the byte after it (the
    // sanitizer build sees that read).
    const auto bom = temp / "Bom.part";
    ASSERT_TRUE (bom.replaceWithData ("\xef\xbb\xbf", 3));
    NamedPart out;
    EXPECT_FALSE (loadPartFile (bom, out));
}

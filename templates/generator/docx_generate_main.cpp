// Builds Word forms (.docx) from their text descriptions.
// Usage: docx_generate <output folder> <description.txt>...
// Each description <name>.txt becomes <output folder>/<name>.docx.
//
// A description is a list of paragraphs, one a line; "#" starts a comment line. The first
// word of a line says how the paragraph looks:
//   title  TEXT   centred, bold, 14 pt
//   right  TEXT   right-aligned
//   text   TEXT   justified
//   sign   TEXT   left-aligned, space before (signatures and dates)
//   blank         an empty paragraph
// In TEXT, {name} is a bookmark called name holding a line of underscores as a placeholder
// (the program replaces its content with the value); **...** is bold.

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "generate_each.h"
#include "ooxml/package.h"

namespace {

// Only the four characters that can break element text or a double-quoted attribute are replaced.
// Apostrophes pass unchanged because every attribute written here uses double quotes.
std::string escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// halfPoints is the font size in half-points, so 28 is 14 pt, and 0 leaves the size to the style
// default. Empty text yields no run at all, so splitting at "**" or "{...}" never emits empty
// runs. The value xml:space="preserve" keeps the spaces next to a bookmark or a bold part.
std::string run(const std::string& text, bool bold, int halfPoints)
{
    if (text.empty()) return {};
    std::string props;
    if (bold) props += "<w:b/>";
    if (halfPoints) props += "<w:sz w:val=\"" + std::to_string(halfPoints) + "\"/>";
    return "<w:r>" + (props.empty() ? std::string() : "<w:rPr>" + props + "</w:rPr>") +
           "<w:t xml:space=\"preserve\">" + escape(text) + "</w:t></w:r>";
}

// xml accumulates the body of one whole document. bookmarks holds every name used so far in all
// its paragraphs, and nextId numbers each bookmarkStart/bookmarkEnd pair from 0.
struct Paragraphs {
    std::string xml;
    std::set<std::string> bookmarks;
    int nextId = 0;

    // The kind sets the paragraph properties and the starting run state. Each "**" toggles bold
    // from that start, so inside a title "**" turns bold off. For example, text "a **b** c" gives
    // the runs "a " plain, "b" bold and " c" plain.
    void add(const std::string& kind, const std::string& text, int lineNo)
    {
        std::string props;
        bool bold = false;
        int size = 0;
        if (kind == "title") {
            props = "<w:jc w:val=\"center\"/>";
            bold = true;
            size = 28;
        } else if (kind == "right") {
            props = "<w:jc w:val=\"right\"/>";
        } else if (kind == "text") {
            // 567 twips is a 1 cm first-line indent, and "both" justifies the line.
            props = "<w:ind w:firstLine=\"567\"/><w:jc w:val=\"both\"/>";
        } else if (kind == "sign") {
            // 360 twips is 18 pt of space before the paragraph.
            props = "<w:spacing w:before=\"360\"/>";
        } else if (kind != "blank") {
            // "blank" falls through with empty properties; any text after it is still written into
            // the paragraph.
            throw std::runtime_error("line " + std::to_string(lineNo) + ": unknown paragraph kind \"" + kind + "\"");
        }
        xml += "<w:p><w:pPr>" + props + "</w:pPr>";
        std::string plain;
        for (size_t i = 0; i < text.size();) {
            if (text.compare(i, 2, "**") == 0) {
                xml += run(plain, bold, size);
                plain.clear();
                bold = !bold;
                i += 2;
            } else if (text[i] == '{') {
                // The search starts at the brace itself, so "{a}{b}" yields two bookmarks, a and
                // b.
                const size_t close = text.find('}', i);
                if (close == std::string::npos)
                    throw std::runtime_error("line " + std::to_string(lineNo) + ": \"{\" without \"}\"");
                xml += run(plain, bold, size);
                plain.clear();
                const std::string name = text.substr(i + 1, close - i - 1);
                // A name seen before throws, even when it came from an earlier paragraph.
                if (!bookmarks.insert(name).second)
                    throw std::runtime_error("line " + std::to_string(lineNo) + ": bookmark " + name + " twice");
                // Start and end share one id so the underscore run is the bookmark's content. That
                // run takes the bold state current at that point.
                const std::string id = std::to_string(nextId++);
                xml += "<w:bookmarkStart w:id=\"" + id + "\" w:name=\"" + escape(name) + "\"/>" +
                       run("____________", bold, size) + "<w:bookmarkEnd w:id=\"" + id + "\"/>";
                i = close + 1;
            } else {
                // A lone '*' or a '}' without a '{' stays ordinary text.
                plain += text[i++];
            }
        }
        // Flushes the tail. An unclosed "**" just leaves bold on to the paragraph's end, because
        // the bold state is local to add().
        xml += run(plain, bold, size) + "</w:p>";
    }
};

void writeDocument(const std::string& description, const std::string& path)
{
    Paragraphs paragraphs;
    std::istringstream lines(description);
    std::string line;
    // lineNo counts every line, comments and empty lines included, so error messages match the
    // description file.
    for (int lineNo = 1; std::getline(lines, line); ++lineNo) {
        // Drops the '\r' that CRLF files leave at the end of each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // '#' counts as a comment only in the first column. A line starting with a space has an
        // empty kind and throws as unknown.
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        const std::string kind = line.substr(0, space);
        // substr keeps the leading spaces, which are erased next. On an all-space text,
        // find_first_not_of gives npos and erase clears the whole string.
        std::string text = space == std::string::npos ? std::string() : line.substr(space);
        text.erase(0, text.find_first_not_of(' '));
        paragraphs.add(kind, text, lineNo);
    }
    const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    // Writes five parts: content types, the package relation to word/document.xml, the document
    // relation to styles.xml, styles with Times New Roman 12 pt (sz 24), ru-RU and 3 pt after each
    // paragraph, and the body. The body closes with an A4 page (11906×16838 twips) with 2 cm top
    // and bottom margins, about 1.5 cm right and 2.5 cm left.
    ooxml::Package package = ooxml::Package::create();
    package.write("[Content_Types].xml",
                  R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                  R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                  R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                  R"(<Default Extension="xml" ContentType="application/xml"/>)"
                  R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
                  R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
                  R"(</Types>)");
    package.write("_rels/.rels",
                  R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                  R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                  R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
                  R"(</Relationships>)");
    package.write("word/_rels/document.xml.rels",
                  R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                  R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                  R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
                  R"(</Relationships>)");
    package.write("word/styles.xml",
                  R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles xmlns:w=")" + w + R"(">)"
                  R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:cs="Times New Roman"/>)"
                  R"(<w:sz w:val="24"/><w:lang w:val="ru-RU"/></w:rPr></w:rPrDefault>)"
                  R"(<w:pPrDefault><w:pPr><w:spacing w:after="60"/></w:pPr></w:pPrDefault></w:docDefaults></w:styles>)");
    package.write("word/document.xml",
                  R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w=")" + w + R"("><w:body>)" +
                      paragraphs.xml +
                      R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
                      R"(<w:pgMar w:top="1134" w:right="850" w:bottom="1134" w:left="1418" w:header="708" w:footer="708" w:gutter="0"/>)"
                      R"(</w:sectPr></w:body></w:document>)");
    package.save(path);
}

}  // namespace

int main(int argc, char** argv)
{
    // generateEach writes each document to a ".part" path and renames it only after writeDocument
    // returns. The description's file name is not needed here.
    return generator::generateEach(argc, argv, ".docx",
                                   [](const std::string& text, const std::string&, const std::string& path) {
                                       // A parse error thrown here is printed by generateEach with
                                       // the description's file name, and the whole run stops with
                                       // exit code 1.
                                       writeDocument(text, path);
                                   });
}

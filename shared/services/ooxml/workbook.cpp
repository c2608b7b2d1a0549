/*
 * Opens a spreadsheet package, checks that it is a workbook, and exposes its sheets and defined
 * names so values and data blocks can be filled in. Impl::load finds the main part, checks its
 * content type and builds the sheet list from the workbook relationships. The style sheet and each
 * worksheet are parsed on first use and cached in Impl. setCell and writeBlock edit only these
 * cached objects. save then runs finish, which forces recalculation on load, drops the calculation
 * chain, grows print areas and turns a template type into a workbook type, and writes every cached
 * part back before saving the package.
 */
#include "ooxml/workbook.h"

#include "ooxml/error.h"
#include "ooxml/opc.h"
#include "ooxml/package.h"
#include "ooxml/style_sheet.h"
#include "ooxml/temp_file.h"
#include "ooxml/worksheet.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace ooxml {

Package blankWorkbookPackage(const std::string& sheetName);  // blank_workbook.cpp

namespace {

// Names match when they have equal length and every byte is equal after std::tolower; characters
// encoded in several bytes are compared byte by byte.
bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                  return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
              });
}

// "Parametrs!$B$2", "'Отчёт (1)'!$C$5:$F$9", "=Data!C5" -> sheet and range text.
bool splitReference(std::string_view text, std::string& sheet, std::string_view& range)
{
    if (!text.empty() && text.front() == '=')
        text.remove_prefix(1);
    // A quoted sheet name ends at the first single quote, and a doubled quote inside stands for
    // one quote. So 'It''s'!A1 gives the sheet It's and the range A1.
    if (!text.empty() && text.front() == '\'') {
        sheet.clear();
        std::size_t i = 1;
        for (; i < text.size(); ++i) {
            if (text[i] == '\'') {
                if (i + 1 < text.size() && text[i + 1] == '\'') {
                    sheet += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            sheet += text[i];
        }
        // The closing quote must be followed directly by '!'. An unterminated quote also fails
        // here, because i has reached the end of the text.
        if (i + 1 >= text.size() || text[i + 1] != '!')
            return false;
        range = text.substr(i + 2);
        return true;
    }
    // Unquoted form: everything before the first '!' is the sheet name. In both forms `range` is a
    // view into the caller's text, which must outlive it.
    const auto bang = text.find('!');
    if (bang == std::string_view::npos)
        return false;
    sheet.assign(text.substr(0, bang));
    range = text.substr(bang + 1);
    return true;
}

// finish uses these main content types to turn a template, plain or macro-enabled, into the
// matching workbook type.
const char* kSheetMainType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
const char* kTemplateMainType = "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
const char* kMacroSheetMainType = "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
const char* kMacroTemplateMainType = "application/vnd.ms-excel.template.macroEnabled.main+xml";

double fittedWidth(std::size_t characters)
{
    // The character count is raised to at least 4, multiplied by 1.1, increased by 2, rounded to a
    // quarter and capped at 100. Example: 10 characters give 13.0; 3 characters count as 4, giving
    // 6.4, which rounds to 6.5.
    return std::min(100.0, std::round((static_cast<double>(std::max<std::size_t>(characters, 4)) * 1.1 + 2.0) * 4) / 4);
}

}  // namespace

struct Workbook::Impl {
    std::string path;  // for messages
    Package package;
    // The main part as named by the package, or xl/workbook.xml as a fallback.
    std::string workbookPart;
    pugi::xml_document workbook;
    pugi::xml_document contentTypes;
    struct Sheet {
        std::string name;
        // Target of the sheet's relationship id. It is empty when no relationship matches, because
        // the lookup in load default-inserts an empty string.
        std::string part;
    };
    std::vector<Sheet> sheets;
    // Target of the workbook's styles relationship. It is empty when there is none, which
    // styleSheet reports as damage.
    std::string stylesPart;
    std::unique_ptr<StyleSheet> styles;
    // Worksheets parsed so far, keyed by part name; save writes all of them back.
    std::map<std::string, std::unique_ptr<Worksheet>> worksheets;
    std::vector<std::string> removedRelationshipParts;

    explicit Impl(Package p) : package(std::move(p)) {}

    std::string damaged() const { return "Файл повреждён: " + path; }

    void load(const std::string& notAWorkbook)
    {
        // Prefers the main part named by the package and falls back to xl/workbook.xml; the
        // content types part must also be present.
        workbookPart = mainPartName(package);
        if (workbookPart.empty() && package.contains("xl/workbook.xml"))
            workbookPart = "xl/workbook.xml";
        if (workbookPart.empty() || !package.contains(workbookPart) || !package.contains(kContentTypesPart))
            throw Error(notAWorkbook);
        parseXml(contentTypes, package.read(kContentTypesPart), damaged());
        const std::string type = overrideContentType(contentTypes, workbookPart);
        // Accepts the part only when its override content type mentions spreadsheetml or ms-excel,
        // and rejects an empty type too.
        if (type.find("spreadsheetml") == std::string::npos && type.find("ms-excel") == std::string::npos)
            throw Error(notAWorkbook);
        parseXml(workbook, package.read(workbookPart), damaged());
        if (localName(workbook.document_element()) != "workbook")
            throw Error(notAWorkbook);
        std::map<std::string, std::string> targets;
        // Maps relationship ids to targets; when there are several styles relationships, the last
        // one sets stylesPart.
        for (const auto& relationship : readRelationships(package, workbookPart)) {
            targets[relationship.id] = relationship.target;
            if (relationshipTypeIs(relationship.type, "styles"))
                stylesPart = relationship.target;
        }
        // Sheets keep document order, which defines the indexes that localSheetId refers to.
        if (const auto list = childNamed(workbook.document_element(), "sheets"))
            for (auto node = list.first_child(); node; node = node.next_sibling())
                if (localName(node) == "sheet")
                    sheets.push_back({node.attribute("name").value(), targets[std::string(attributeNamed(node, "id"))]});
    }

    const Sheet* findSheet(std::string_view name) const
    {
        // An exact name match wins; otherwise the first sheet matching without regard to case is
        // returned.
        for (const auto& sheet : sheets)
            if (sheet.name == name)
                return &sheet;
        for (const auto& sheet : sheets)
            if (sameNameIgnoringCase(sheet.name, name))
                return &sheet;
        return nullptr;
    }

    int sheetIndex(std::string_view name) const
    {
        const auto* sheet = findSheet(name);
        return sheet ? static_cast<int>(sheet - sheets.data()) : -1;
    }

    pugi::xml_node definedNames() const { return childNamed(workbook.document_element(), "definedNames"); }

    // A workbook-wide definition wins over sheet-local ones.
    pugi::xml_node findDefinedName(std::string_view name) const
    {
        // Only the first sheet-local match is remembered, and it is returned only when no global
        // definition matches.
        pugi::xml_node local;
        for (auto node = definedNames().first_child(); node; node = node.next_sibling()) {
            if (localName(node) != "definedName" || !sameNameIgnoringCase(node.attribute("name").value(), name))
                continue;
            if (!node.attribute("localSheetId"))
                return node;
            if (!local)
                local = node;
        }
        return local;
    }

    StyleSheet& styleSheet()
    {
        // Parsed on first use and cached; throws when the workbook has no style sheet part.
        if (!styles) {
            if (stylesPart.empty() || !package.contains(stylesPart))
                throw Error(damaged() + " (нет таблицы стилей)");
            styles = std::make_unique<StyleSheet>(package.read(stylesPart), damaged());
        }
        return *styles;
    }

    Worksheet& worksheet(std::string_view sheetName)
    {
        // Sheet names resolve as in findSheet, so they may differ in case.
        const auto* sheet = findSheet(sheetName);
        if (!sheet)
            throw Error("В книге нет листа \"" + std::string(sheetName) + "\": " + path);
        if (sheet->part.empty() || !package.contains(sheet->part))
            throw Error(damaged());
        // Keyed by part, so edits accumulate in one Worksheet per part and two names that resolve
        // to the same part share it.
        auto& slot = worksheets[sheet->part];
        if (!slot)
            slot = std::make_unique<Worksheet>(sheet->part, package.read(sheet->part), damaged());
        return *slot;
    }

    void finish();
    void dropCalculationChain();
    void adjustPrintArea(int sheetIndex, const BlockExtent& block, const RowShift& footer);
};

Workbook::Workbook(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::openTemplate(const std::string& path)
{
    // The same message serves both the package checks and load's workbook checks.
    const std::string notAWorkbook = "Файл не является книгой Excel: " + path;
    auto impl = std::make_unique<Impl>(Package::openFile(path, notAWorkbook));
    impl->path = path;
    impl->load(notAWorkbook);
    return Workbook(std::move(impl));
}

Workbook Workbook::create(const std::string& sheetName)
{
    auto impl = std::make_unique<Impl>(blankWorkbookPackage(sheetName));
    // This text only labels error messages; the package is built in memory.
    impl->path = "новая книга";
    impl->load("Файл не является книгой Excel");
    return Workbook(std::move(impl));
}

std::vector<std::string> Workbook::sheetNames() const
{
    std::vector<std::string> names;
    for (const auto& sheet : d->sheets)
        names.push_back(sheet.name);
    return names;
}

bool Workbook::hasSheet(std::string_view sheet) const
{
    return d->findSheet(sheet) != nullptr;
}

bool Workbook::hasName(std::string_view name) const
{
    return static_cast<bool>(d->findDefinedName(name));
}

SheetCell Workbook::namedCell(std::string_view name) const
{
    // Resolves a defined name to a sheet and the top-left cell of its range, so $C$5:$F$9 yields
    // C5.
    const auto node = d->findDefinedName(name);
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (!node)
        throw Error("В шаблоне нет имени " + quoted + ": " + d->path);
    const std::string_view text = node.text().get();
    std::string sheet;
    std::string_view range;
    // Text without a sheet prefix takes its sheet from localSheetId, which must index an existing
    // sheet.
    if (!splitReference(text, sheet, range)) {
        const auto local = node.attribute("localSheetId");
        // as_int rejects a negative id before as_uint is compared with the sheet count and used as
        // an index.
        if (!local || local.as_int() < 0 || local.as_uint() >= d->sheets.size())
            throw Error("Имя " + quoted + " не указывает на ячейку: " + std::string(text));
        sheet = d->sheets[local.as_uint()].name;
        range = text;
        if (!range.empty() && range.front() == '=')
            range.remove_prefix(1);
    }
    const auto* found = d->findSheet(sheet);
    if (!found)
        throw Error("Имя " + quoted + " ссылается на отсутствующий лист \"" + sheet + "\": " + d->path);
    CellRef cell;
    if (!parseCellName(range.substr(0, range.find(':')), cell))
        throw Error("Имя " + quoted + " не указывает на ячейку: " + std::string(text));
    // Returns the sheet name as stored in the workbook, not the spelling used by the definition.
    return {found->name, cell};
}

SheetCell Workbook::dataBlockOrigin() const
{
    const auto* data = d->findSheet("Data");
    if (!data)
        throw Error("В шаблоне нет листа \"Data\": " + d->path);
    // The block starts at A1 of the Data sheet unless DataBeg names a usable cell.
    SheetCell origin{data->name, {1, 1}};
    try {
        if (hasName("DataBeg"))
            origin.cell = namedCell("DataBeg").cell;
    } catch (const Error&) {
        // An unusable "DataBeg" means A1, as in the desktop program.
    }
    return origin;
}

void Workbook::setNamedCell(std::string_view name, const CellValue& value)
{
    setCell(namedCell(name), value);
}

void Workbook::setCell(const SheetCell& at, const CellValue& value)
{
    d->worksheet(at.sheet).setCell(at.cell, value, d->styleSheet());
}

std::size_t Workbook::writeBlock(const SheetCell& origin, int columnCount, const RowSource& source,
                                 const BlockOptions& options)
{
    auto& sheet = d->worksheet(origin.sheet);
    int footerRow = 0;
    // A DataTotals name on the same sheet and below the origin marks the footer row, which the
    // block writer moves down; otherwise footerRow stays 0.
    if (hasName("DataTotals")) {
        try {
            const auto totals = namedCell("DataTotals");
            // Comparing Sheet pointers matches the two sheet names the way findSheet does,
            // including case-insensitive matches.
            if (d->findSheet(totals.sheet) == d->findSheet(origin.sheet) && totals.cell.row > origin.cell.row)
                footerRow = totals.cell.row;
        } catch (const Error&) {
            // A broken footer mark only means there is no footer to move.
        }
    }
    const std::size_t rows = sheet.writeBlock(origin.cell, columnCount, source, options, d->styleSheet(), footerRow);
    // Widths are fitted when the options ask for it or when the workbook defines __autofit. They
    // come from the text lengths of the block just written and apply from the origin column
    // onward.
    if (options.fitColumnWidths || hasName("__autofit")) {
        std::vector<double> widths;
        for (const auto length : sheet.blockTextLengths())
            widths.push_back(fittedWidth(length));
        sheet.setColumnWidths(origin.cell.column, widths);
    }
    // After the footer has moved down, the DataTotals definition is rewritten so it still points
    // at the footer.
    if (footerRow > 0 && sheet.footerShift().delta > 0) {
        auto node = d->findDefinedName("DataTotals");
        node.text().set(shiftFormulaRows(node.text().get(), sheet.footerShift()).c_str());
    }
    return rows;
}

void Workbook::Impl::dropCalculationChain()
{
    // Removes every calcChain relationship of the workbook, together with its target part and
    // content type override. The relationships part is rewritten only when something was removed.
    const std::string relsPart = relationshipsPartOf(workbookPart);
    if (!package.contains(relsPart))
        return;
    pugi::xml_document rels;
    parseXml(rels, package.read(relsPart), damaged());
    bool changed = false;
    for (auto node = rels.document_element().first_child(); node;) {
        // The next sibling is taken before the current node may be removed, so the loop can
        // continue after remove_child.
        const auto next = node.next_sibling();
        if (relationshipTypeIs(node.attribute("Type").value(), "calcChain")) {
            const std::string part = resolvePartName(workbookPart, node.attribute("Target").value());
            package.remove(part);
            removeOverride(contentTypes, part);
            rels.document_element().remove_child(node);
            changed = true;
        }
        node = next;
    }
    if (changed)
        package.write(relsPart, serializeXml(rels));
}

void Workbook::Impl::adjustPrintArea(int index, const BlockExtent& block, const RowShift& footer)
{
    // Handles only the first Print_Area whose localSheetId equals the sheet index and stops after
    // it.
    for (auto node = definedNames().first_child(); node; node = node.next_sibling()) {
        if (std::string_view(node.attribute("name").value()) != "_xlnm.Print_Area"
            || node.attribute("localSheetId").as_int(-1) != index)
            continue;
        const std::string text = node.text().get();
        std::string sheet;
        std::string_view range;
        // A print area made of several ranges, or text that is not a sheet reference, is left as
        // it is.
        if (!splitReference(text, sheet, range) || range.find(',') != std::string_view::npos)
            return;
        const auto colon = range.find(':');
        CellRef first, last;
        // A single-cell print area has no colon and is also left unchanged.
        if (colon == std::string_view::npos || !parseCellName(range.substr(0, colon), first)
            || !parseCellName(range.substr(colon + 1), last))
            return;
        // Example: area $A$1:$F$20, a footer moved down by 5 from row 15, and block rows 2 to 30.
        // The last row becomes 25 after the shift and is then raised to 30, giving $A$1:$F$30.
        if (last.row >= footer.fromRow && footer.delta > 0)
            last.row += footer.delta;
        last.row = std::max(last.row, block.lastRow);
        last.column = std::max(last.column, block.lastColumn);
        first.row = std::min(first.row, block.firstRow);
        first.column = std::min(first.column, block.firstColumn);
        auto absolute = [](CellRef cell) {
            std::string name = "$";
            appendColumnLetters(name, cell.column);
            return name + "$" + std::to_string(cell.row);
        };
        // The prefix before the range, the sheet name and any '=', is kept as written; the new
        // corners are always absolute.
        const std::string head = text.substr(0, text.size() - range.size());
        node.text().set((head + absolute(first) + ":" + absolute(last)).c_str());
        return;
    }
}

void Workbook::Impl::finish()
{
    auto root = workbook.document_element();
    auto calcPr = childNamed(root, "calcPr");
    // When calcPr is missing it is created; either way its fullCalcOnLoad attribute is set to 1.
    if (!calcPr) {
        // calcPr follows sheets, functionGroups, externalReferences and definedNames.
        pugi::xml_node after;
        // The new element goes after the last of these children that is present, or at the end of
        // the root when none is.
        for (const char* name : {"sheets", "functionGroups", "externalReferences", "definedNames"})
            if (auto node = childNamed(root, name))
                after = node;
        calcPr = after ? root.insert_child_after("calcPr", after) : root.append_child("calcPr");
        const std::string_view rootName = root.name();
        // A prefixed root element gets a calcPr element with the same prefix.
        if (const auto colon = rootName.find(':'); colon != std::string_view::npos)
            calcPr.set_name((std::string(rootName.substr(0, colon + 1)) + "calcPr").c_str());
    }
    (calcPr.attribute("fullCalcOnLoad") ? calcPr.attribute("fullCalcOnLoad") : calcPr.append_attribute("fullCalcOnLoad")) = 1;
    dropCalculationChain();

    // Only sheets that received a block are adjusted, and the sheet index comes from matching the
    // part against each sheet entry.
    for (const auto& [part, sheet] : worksheets)
        if (sheet->block())
            for (std::size_t i = 0; i < sheets.size(); ++i)
                if (sheets[i].part == part)
                    adjustPrintArea(static_cast<int>(i), *sheet->block(), sheet->footerShift());

    // A template instantiates as an ordinary workbook.
    const std::string type = overrideContentType(contentTypes, workbookPart);
    if (type == kTemplateMainType)
        setOverrideContentType(contentTypes, workbookPart, kSheetMainType);
    else if (type == kMacroTemplateMainType)
        setOverrideContentType(contentTypes, workbookPart, kMacroSheetMainType);
}

namespace {

// A sheet holding a written block is stored uncompressed while the file stays of a size
// nobody minds (deflating it costs about as long as writing the block); a larger one is
// deflated at the fastest level.
constexpr std::uint64_t kStoredBlockLimit = 16ull << 20;

int blockLevel(const std::vector<PartPiece>& pieces)
{
    std::uint64_t size = 0;
    for (const PartPiece& piece : pieces) {
        if (const auto* text = std::get_if<std::string>(&piece))
            size += text->size();
        else
            size += std::get<std::shared_ptr<TempFile>>(piece)->size();
    }
    return size <= kStoredBlockLimit ? 0 : 1;
}

}  // namespace

void Workbook::save(const std::string& path)
{
    // finish must run first, because it edits the workbook XML and content types that are
    // serialised next.
    d->finish();
    d->package.write(d->workbookPart, serializeXml(d->workbook));
    d->package.write(kContentTypesPart, serializeXml(d->contentTypes));
    if (d->styles && d->styles->modified())
        d->package.write(d->stylesPart, d->styles->xml());
    // Every parsed worksheet is written back whether it changed or not: sheets with a block get
    // blockLevel, and the others get level 6.
    for (const auto& [part, sheet] : d->worksheets)
        d->package.writePieces(part, sheet->content(), sheet->block() ? blockLevel(sheet->content()) : 6);
    d->package.save(path);
}

}  // namespace ooxml

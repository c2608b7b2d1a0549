#pragma once
// The statements a program sends, kept as text files (one per area: "mealbook.sql",
// "services.sql", ...) and fetched by name, so the client and the statement acceptance test
// read the same text.
//
// A file is a list of entries, each a block of tags followed by the statement and a line
// ";;":
//   -- @name get_pay_list            the routine; "#n" numbers several statements of one
//                                    routine or its variants for different logins
//   -- @login school                 school | dorv | admin | dorv_technolog | any
//   -- @kind open                    open: the result is read; exec: it is not
//   -- @params corpus_id:int, ...    or "none"; types int float text date datetime textdate bool
//   -- @schema none                  or "spliced": "{schema}" in the text stands for a school's
//                                    schema, given when the statement is fetched
//   -- @derived yes                  optional
//   select ...
//   ;;

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include "api_export.h"

namespace db {

struct API_EXPORT CatalogueEntry {
    QString area;   // the file's base name
    QString name;   // with "#n" where the routine has several
    QString login;
    QString kind;
    QList<QPair<QString, QString>> params;  // name, type
    bool spliced = false;
    bool derived = false;
    QString text;   // the statement, lines joined by "\n"

    bool reads() const { return kind == QLatin1String("open"); }
    QString routine() const { return name.section(u'#', 0, 0); }
    // The text to send: "{schema}" replaced by the schema, which must be a plain lower-case
    // identifier of a school or organisation schema. Throws DbError when the entry needs a
    // schema and none is given, when one is given to an entry that splices none, or when the
    // name is not an identifier (nothing is sent then).
    QString textFor(const QString& schema = {}) const;
};

// The service logins (dorv, dorv_technolog, admin) are their own kind; every other login is
// an educational organisation's own (school_001, chgard_003, ...): "school".
API_EXPORT QString loginKind(const QString& user);

// True for a name that may be spliced into a statement as a schema: lower-case Latin
// letters, digits and "_", not starting with a digit, at most 63 characters.
API_EXPORT bool isPlainIdentifier(const QString& name);

class API_EXPORT StatementCatalogue {
public:
    // Reads one area's file. Throws DbError naming the origin and line when an entry is
    // malformed (unknown tag, no name, no kind, text without ";;", a name used twice for
    // the same login).
    void addArea(const QString& area, const QString& text, const QString& origin);
    bool hasArea(const QString& area) const { return areas_.contains(area); }

    // The entry of that exact name; failing that, the one variant "<name>#n" meant for the
    // login kind (or for any login). Throws DbError when there is none or more than one.
    const CatalogueEntry& entry(const QString& area, const QString& name, const QString& loginKind) const;

    const QList<CatalogueEntry>& entries() const { return entries_; }

private:
    QList<CatalogueEntry> entries_;
    QHash<QString, QList<int>> areas_;  // area -> indexes into entries_
};

}  // namespace db

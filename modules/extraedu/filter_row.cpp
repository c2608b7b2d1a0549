/*
 * Ties a text box and two buttons to a query's row filter. The constructor installs accepts as the
 * query's filter predicate, set refilters the list through SearchColumn, and clear switches
 * filtering off. The filter column lives in field_, which is changed by setField or, after
 * chooseByTitle, by a clicked column title. The changed callback lets the owning page react after
 * either button.
 */
#include "filter_row.h"

#include <QLineEdit>
#include <QPushButton>

#include "abort.h"
#include "db/query.h"
#include "keyboard_layout.h"
#include "messages.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/named.h"
#include "widgets/russian_layout_on_click.h"
#include "widgets/search_column.h"

namespace extraedu {

FilterRow::FilterRow(db::Query* list, const QString& field, const QString& boxName, const QString& setName,
                     const QString& clearName, QWidget* owner)
    : QObject(owner), list_(list), field_(field) {
    box = api::named<QLineEdit>(boxName, owner);
    api::RussianLayoutOnClick::install(box);
    btnSet = api::named<QPushButton>(setName, QStringLiteral("Установить"), owner);
    btnClear = api::named<QPushButton>(clearName, QStringLiteral("Снять"), owner);
    api::connectAction(btnSet, &QPushButton::clicked, this, &FilterRow::set);
    api::connectAction(btnClear, &QPushButton::clicked, this, &FilterRow::clear);
    // The predicate reads the box text and field_ at each call, so it always uses the current text
    // and column.
    list_->setFilter([this](const db::Query& row) { return accepts(row); });
}

void FilterRow::chooseByTitle(api::DbGrid* grid) {
    search_ = new api::SearchColumn(grid, nullptr, box);
    connect(search_, &api::SearchColumn::chosen, this, [this](const QString& field) {
        field_ = field;
        api::switchToRussianLayout();
    });
}

void FilterRow::setField(const QString& field) {
    field_ = field;
    if (search_) search_->setField(field);
}

bool FilterRow::accepts(const db::Query& row) const {
    const QString text = box->text().toUpper();
    // An empty box, or a column the row lacks, lets every row through; for example, box text "ив"
    // becomes "ИВ" and passes a row "Иванов", whose upper-cased text is "ИВАНОВ".
    if (text.isEmpty() || row.fieldIndex(field_) < 0) return true;
    return row.field(field_).asString().toUpper().startsWith(text);
}

void FilterRow::set() {
    if (box->text().trimmed().isEmpty()) {
        api::error(QStringLiteral("Не указан текст, по которому будет проводиться поиск"));
        api::abortSilently();
    }
    api::SearchColumn::refilter(list_);
    if (changed) changed();
}

void FilterRow::clear() {
    box->clear();
    list_->setFiltered(false);
    // The list is moved to its first row only when it is open; a closed query is left alone.
    if (list_->isOpen()) list_->first();
    if (search_) search_->clearTitles();
    if (changed) changed();
}

}  // namespace extraedu

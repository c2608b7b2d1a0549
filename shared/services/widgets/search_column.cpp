/*
 * Makes one grid column the search column. A custom header bolds that title through the
 * boldSection property. A title click sets field_, focuses the box and emits chosen. accepts tests
 * the query's current record for an uppercase prefix match with the box's text. installAsFilter
 * makes accepts the query's filter, and refilter toggles filtering so new box text takes effect.
 */
#include "widgets/search_column.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "db/query.h"
#include "user_action.h"
#include "widgets/db_grid.h"

namespace api {

namespace {

// A title row where one title, the search column's, is bold (property "boldSection", -1
// for none).
class SearchTitleHeader : public QHeaderView {
public:
    explicit SearchTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setProperty("boldSection", -1);
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->save();
        QFont font = painter->font();
        // Compared on each paint of each section; -1 matches no section, so every title is
        // regular.
        font.setBold(property("boldSection").toInt() == logicalIndex);
        painter->setFont(font);
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
    }
};

}  // namespace

SearchColumn::SearchColumn(DbGrid* grid, QLabel* label, QLineEdit* box)
    : QObject(grid), grid_(grid), label_(label), box_(box) {
    // The replacement header carries the bold-title painting; its sectionClicked is connected
    // below, after it is installed.
    grid->setHorizontalHeader(new SearchTitleHeader(grid));
    connectAction(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &SearchColumn::titleClicked);
}

void SearchColumn::markTitle(int column) {
    QHeaderView* header = grid_->horizontalHeader();
    header->setProperty("boldSection", column);
    header->viewport()->update();
}

void SearchColumn::clearTitles() { markTitle(-1); }

void SearchColumn::setField(const QString& fieldName) {
    field_ = fieldName;
    // columnOf gives -1 for a field the grid does not show: no title turns bold and the label
    // stays, but field_ is still set for accepts.
    const int column = grid_->columnOf(fieldName);
    markTitle(column);
    if (column >= 0 && label_)
        label_->setText(grid_->model()->headerData(column, Qt::Horizontal).toString());
}

void SearchColumn::titleClicked(int column) {
    db::Query* query = grid_->query();
    // Clicks beyond the query's fields, or with no query, are ignored.
    if (!query || column < 0 || column >= query->fieldCount()) return;
    setField(query->fieldName(column));
    if (box_) box_->setFocus();
    emit chosen(field_);
}

bool SearchColumn::accepts(const db::Query& query) const {
    const QString text = box_ ? box_->text().toUpper() : QString();
    // An empty box or no search field lets every row pass.
    if (text.isEmpty() || field_.isEmpty()) return true;
    // A query without the search field lets every record pass.
    if (query.fieldIndex(field_) < 0) return true;
    // Both sides are uppercased, so a box text of "ив" matches "Иванов".
    return query.field(field_).asString().toUpper().startsWith(text);
}

void SearchColumn::installAsFilter(db::Query* query) {
    query->setFilter([this](const db::Query& q) { return accepts(q); });
}

void SearchColumn::refilter(db::Query* query) {
    // Switching off and then on makes the query apply the filter again with the current box text;
    // the filter ends up on even if it was off before.
    query->setFiltered(false);
    query->setFiltered(true);
}

}  // namespace api

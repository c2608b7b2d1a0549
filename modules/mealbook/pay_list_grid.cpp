/*
 * Gives the pay list grid its look and fills in its columns. A delegate draws the ate mark,
 * highlights pupils from hidden flag fields and formats the balance, while a header event filter
 * shows a hint for each part column. installPayListLook attaches both to a grid, and paint_list
 * sets titles, widths and hidden columns. Both helpers look fields up by name in the grid's
 * current query, so a missing field reads as empty instead of failing.
 */
#include "pay_list_grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <cmath>

#include "documents_page.h"
#include "generic_dialogs/legend_marks.h"
#include "dm_api.h"
#include "widgets/fixed_decimals_delegate.h"
#include "db/query.h"
#include "widgets/db_grid.h"
#include "widgets/mark_cell.h"

namespace mealbook {

namespace {

// Styles each cell from other fields of the same row, which it looks up by name in the grid's
// query.
class PayListDelegate : public QStyledItemDelegate {
public:
    PayListDelegate(api::DbGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        db::Query* query = grid_->query();
        // With no query attached, the cell keeps the default style.
        if (!query) return;
        const QString field = query->fieldName(index.column());
        // A field missing from the query gives an empty QVariant, whose toInt is 0, so its flag
        // reads as off.
        const auto value = [&](const char* name) {
            const int column = query->fieldIndex(QString::fromLatin1(name));
            return column < 0 ? QVariant() : query->valueAt(index.row(), column);
        };
        if (field == QLatin1String("attr")) {
            api::showAsMark(option, value("attr").toInt() == 1);
        } else if (field == QLatin1String("fio")) {
            // The name is bold for is_invalid 1. With is_700 1 the background shows end_priv: 1
            // takes the privilege-ends colour, anything else the current-privilege colour.
            option->font.setBold(value("is_invalid").toInt() == 1);
            if (value("is_700").toInt() == 1)
                option->backgroundBrush = value("end_priv").toInt() == 1 ? api::legend::privilegeEndsColor()
                                                                         : api::legend::currentPrivilegeColor();
        } else if (field == QLatin1String("debt")) {
            const QVariant debt = value("debt");
            // Bold only when the balance rounds below zero: -0.4 rounds to -0 and is not bold,
            // while -0.6 rounds to -1 and is bold.
            option->font.setBold(!debt.isNull() && std::round(debt.toDouble()) < 0);
            // The shown text is built from the stored raw text with two decimals, not from the
            // double.
            if (!debt.isNull())
                option->text = api::FixedDecimalsDelegate::format(query->rawTextAt(index.row(), index.column()), 2);
        }
    }

private:
    api::DbGrid* grid_;
};

// Hints over the column titles only; elsewhere none.
class TitleHints : public QObject {
public:
    // Parented to the grid, so the filter is deleted with it.
    TitleHints(api::DbGrid* grid) : QObject(grid), grid_(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Events other than tooltips, and any event while the grid has no query, pass on
        // unchanged.
        if (event->type() != QEvent::ToolTip || !grid_->query()) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        // logicalIndexAt gives -1 past the last column, which yields no hint.
        const int column = grid_->horizontalHeader()->logicalIndexAt(help->pos());
        const QString hint = column < 0 ? QString() : payListTitleHint(grid_->query()->fieldName(column));
        // The event is consumed in both cases, so a column without a hint hides any open tooltip
        // and shows no default one.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, grid_->horizontalHeader());
        return true;
    }

private:
    api::DbGrid* grid_;
};

}  // namespace

// Returns the hint for a field name, or an empty string for any name not listed. The debt hint is
// rebuilt at each call with the latest calculation date of calc_current_debt.
QString payListTitleHint(const QString& fieldName) {
    static const QHash<QString, QString> partHints{
        {QStringLiteral("ovz"), QStringLiteral("Средства законного представителя")},
        {QStringLiteral("parrent"), QStringLiteral("Питание за счет КШП")},
        {QStringLiteral("privilege"), QStringLiteral("Льготное питание")},
        {QStringLiteral("dor_v"), QStringLiteral("Бесплатное питание")},
        {QStringLiteral("subsidy"), QStringLiteral("Особые возможности здоровья")},
        {QStringLiteral("staff"), QStringLiteral("Питание сотрудников")},
        {QStringLiteral("junior"), QStringLiteral("Питание младших классов")},
        {QStringLiteral("mob"), QStringLiteral("Питание детей с семей мобилизованных")},
        {QStringLiteral("fam"), QStringLiteral("Питание детей с семей многодетных")},
    };
    if (fieldName == QLatin1String("debt"))
        return QStringLiteral("Состояние счета на ") + api::Tapi_dm::get_max_calc_date(QStringLiteral("calc_current_debt"));
    return partHints.value(fieldName);
}

void installPayListLook(api::DbGrid* grid) {
    grid->setItemDelegate(new PayListDelegate(grid));
    // The filter sits on the header's viewport, where the header's mouse and tooltip events
    // arrive.
    grid->horizontalHeader()->viewport()->installEventFilter(new TitleHints(grid));
}

// Titles, widths and hidden columns of the pay list, in the order of its fields.
void DocumentsPage::paint_list() {
    struct Column {
        const char* field;
        const char* title;
        int width;
    };
    static const Column kColumns[] = {
        {"account_id", "№ Счета", 70}, {"fio", "Ф.И.О", 200},  {"name", "Тип питания", 400},
        {"attr", "Питался", 70},       {"debt", "Баланс", 60}, {"ovz", "СЗП", 60},
        {"parrent", "КШП", 60},        {"privilege", "Л", 60}, {"dor_v", "Б", 60},
        {"subsidy", "ОВЗ", 60},        {"staff", "ПС", 60},    {"junior", "ПМК", 60},
        {"mob", "Моб", 60},            {"fam", "Мдет", 60},    {"total", "Итого", 70},
    };
    // Titles and widths are set by field name, so a field absent from the query has no effect on
    // the other columns.
    for (const Column& column : kColumns) {
        grid_pay_list->setColumnTitle(QString::fromLatin1(column.field), QString::fromUtf8(column.title));
        grid_pay_list->setColumnWidthByName(QString::fromLatin1(column.field), column.width);
    }
    // These flag fields only drive the delegate's colours and fonts and stay hidden.
    for (const char* hidden : {"is_invalid", "is_700", "end_priv"})
        grid_pay_list->setColumnHiddenByName(QString::fromLatin1(hidden), true);
    // The balance setting is read again at every call, so a changed setting shows or hides the
    // debt column on the next layout.
    grid_pay_list->setColumnHiddenByName(QStringLiteral("debt"), !is_show_balance());
}

}  // namespace mealbook

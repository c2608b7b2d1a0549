/*
 * Gives a pay-list DbGrid its look. A delegate restyles cells by field name, reading the flag
 * fields of the same row from the grid's query. An event filter on the header's viewport shows
 * per-field hints from payListTitleHint. layOutPayList sets titles and widths, hides the flag
 * columns and shows the balance on request. Both the delegate and the filter are parented to the
 * grid and read its query on each use, so a query set later is followed.
 */
#include "widgets/pay_list_look.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <cmath>

#include "generic_dialogs/legend_marks.h"
#include "dm_api.h"
#include "widgets/fixed_decimals_delegate.h"
#include "db/query.h"
#include "widgets/db_grid.h"
#include "widgets/check_mark_delegate.h"

namespace api {

namespace {

class PayListDelegate : public QStyledItemDelegate {
public:
    PayListDelegate(DbGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        db::Query* query = grid_->query();
        if (!query) return;
        // The view column is used as the query's field index, so the model's columns follow the
        // query's fields in order.
        const QString field = query->fieldName(index.column());
        // A field the query lacks gives an invalid QVariant, whose toInt is 0, so that flag counts
        // as off.
        const auto value = [&](const char* name) {
            const int column = query->fieldIndex(QString::fromLatin1(name));
            return column < 0 ? QVariant() : query->valueAt(index.row(), column);
        };
        if (field == QLatin1String("attr")) {
            // attr equal to 1 marks the pupil as having eaten; any other value shows as not eaten.
            CheckMarkDelegate::mark(option, value("attr").toInt() == 1);
        } else if (field == QLatin1String("fio")) {
            option->font.setBold(value("is_invalid").toInt() == 1);
            // The colour is drawn only when is_700 is 1; end_priv then chooses the privilege-ends
            // colour over the current-privilege one.
            if (value("is_700").toInt() == 1)
                option->backgroundBrush = value("end_priv").toInt() == 1 ? legend::privilegeEndsColor()
                                                                         : legend::currentPrivilegeColor();
        } else if (field == QLatin1String("debt")) {
            const QVariant debt = value("debt");
            // The balance is rounded before the sign test: -0.004 rounds to -0, which is not below
            // 0, so it stays regular, while -0.6 rounds to -1 and turns bold.
            option->font.setBold(!debt.isNull() && std::round(debt.toDouble()) < 0);
            // The text is taken from the cell's raw text and shown with two decimals; a null debt
            // keeps the base text.
            if (!debt.isNull())
                option->text = FixedDecimalsDelegate::format(query->rawTextAt(index.row(), index.column()), 2);
        }
    }

private:
    DbGrid* grid_;
};

// Hints over the column titles only; elsewhere none.
class TitleHints : public QObject {
public:
    TitleHints(DbGrid* grid) : QObject(grid), grid_(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only tooltip events are handled, and only while a query is set; all others pass on.
        if (event->type() != QEvent::ToolTip || !grid_->query()) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const int column = grid_->horizontalHeader()->logicalIndexAt(help->pos());
        const QString hint = column < 0 ? QString() : payListTitleHint(grid_->query()->fieldName(column));
        // Returning true in both branches suppresses the default tooltip; an empty hint also hides
        // any hint still shown.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, grid_->horizontalHeader());
        return true;
    }

private:
    DbGrid* grid_;
};

}  // namespace

QString payListTitleHint(const QString& fieldName) {
    // Built once on the first call; a field missing from the table gives an empty hint.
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
    // The debt hint asks for the latest calculation date on every call.
    if (fieldName == QLatin1String("debt"))
        return QStringLiteral("Состояние счета на ") + Tapi_dm::get_max_calc_date(QStringLiteral("calc_current_debt"));
    return partHints.value(fieldName);
}

void installPayListLook(DbGrid* grid) {
    grid->setItemDelegate(new PayListDelegate(grid));
    // Tooltip events over the titles arrive at the header's viewport, so the filter goes there.
    grid->horizontalHeader()->viewport()->installEventFilter(new TitleHints(grid));
}

// Titles, widths and hidden columns of the pay list, in the order of its fields.
void layOutPayList(DbGrid* grid, bool showBalance) {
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
    // Each column is found by field name, so the table's order does not move columns.
    for (const Column& column : kColumns) {
        grid->setColumnTitle(QString::fromLatin1(column.field), QString::fromUtf8(column.title));
        grid->setColumnWidthByName(QString::fromLatin1(column.field), column.width);
    }
    // These flag columns stay hidden but remain in the query, where the delegate reads them.
    for (const char* hidden : {"is_invalid", "is_700", "end_priv"})
        grid->setColumnHiddenByName(QString::fromLatin1(hidden), true);
    // The balance is hidden after its title and width are set, and shown only when showBalance is
    // true.
    grid->setColumnHiddenByName(QStringLiteral("debt"), !showBalance);
}

}  // namespace api

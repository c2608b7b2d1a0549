#pragma once
// A sheet of the workstation listing the documents of a period (the money documents, the
// refund requests): the list query and its read-only grid with a context menu and a double
// click, the two period pickers, the bold search label and the search box with the list
// conventions (ListSheet), and a top row the sheet adds its buttons to. The widgets are named
// after the sheet's suffix: grid_<suffix>, popup_<suffix>, lbl_filter_<suffix>,
// ed_filter_<suffix>, btn_<name>_<suffix>.

#include <QString>
#include <functional>
#include <initializer_list>

#include "staff_page.h"

class QAction;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace api { class DbGrid; }
namespace db { class Query; }

namespace staffdesk {

class ListSheet;

struct PeriodListSetup {
    const char* page;          // tab_transfer
    const char* suffix;        // transfer
    const char* query;         // z_q_transfer_list
    const char* begin;         // date_transfer_beg
    const char* end;           // date_transfer_end
    const char* defaultField;  // account_id_to
    const char* defaultLabel;  // "Счет-получатель"
};

class PeriodListPage : public StaffPage {
public:
    PeriodListPage(const PeriodListSetup& setup, QWidget* parent);

    void prepare() override;

protected:
    // Reads the list for the pickers' period and lays out its grid.
    virtual void reload() = 0;
    // The double click.
    virtual void openCurrent() {}

    // Reads the list again and moves to the row whose field holds the value (when listed).
    void reloadAt(const QString& field, qint64 value);

    struct Column {
        const char* field;
        const char* title;  // null: hidden
        int width;          // 0: the grid's default
    };
    void layoutColumns(std::initializer_list<Column> columns);
    // Shows the amount column with two decimals.
    void showAmounts(const QString& field);

    QAction* addMenuItem(const char* objectName, const QString& caption, std::function<void()> handler);
    // A button of the top row (btn_<name>_<suffix>): after the pickers and the buttons added
    // before it, or at the end of the row (after the search box).
    QPushButton* addButton(const char* name, const QString& caption, bool atTheEnd = false);
    bool listEmpty() const;

    db::Query* list;
    api::DbGrid* grid;
    QMenu* popup;
    ListSheet* sheet;
    QLineEdit* searchBox;
    QHBoxLayout* top;

private:
    QString suffix_;
    int buttonsAt_ = 0;
};

}  // namespace staffdesk

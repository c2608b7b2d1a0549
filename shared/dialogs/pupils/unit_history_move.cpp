/*
 * Shows one pupil's movement documents in a read-only grid with a navigator, and lets the user
 * cancel a document from the grid's context menu. Each of the two loaders prepares a named
 * statement from pupilMovementDialogs() on the query it is given, binds account_id, opens it, then
 * titles, sizes and hides columns of grid_history. Cancelling reads the current row of z_history,
 * which the grid and navigator share, and a confirmed cancel accepts the dialog.
 */
#include "pupils/unit_history_move.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include "db/query.h"
#include "messages.h"
#include "pupils/pupil_movement_db.h"
#include "registry.h"
#include "session.h"
#include "user_action.h"
#include "widgets/db_grid.h"
#include "widgets/db_navigator.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_history_move);

namespace {

// One visible grid column: the field it shows, its heading and its width.
struct Column {
    const char* field;
    const char* title;
    int width;
};

// Field names are decoded as Latin-1 and titles as UTF-8 because the titles hold Cyrillic text.
// Hidden fields stay in the row, so code can still read them.
void layOut(DbGrid& grid, std::initializer_list<Column> shown, std::initializer_list<const char*> hidden) {
    for (const Column& c : shown) {
        grid.setColumnTitle(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
        grid.setColumnWidthByName(QString::fromLatin1(c.field), c.width);
    }
    for (const char* field : hidden) grid.setColumnHiddenByName(QString::fromLatin1(field), true);
}

}  // namespace

Tfrm_history_move::Tfrm_history_move(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_history_move"));
    setWindowTitle(QStringLiteral("История движения учащегося"));
    resize(720, 360);
    z_history = new db::Query(this);
    z_history->setObjectName(QStringLiteral("z_history"));
    grid_history = new DbGrid(this);
    grid_history->setObjectName(QStringLiteral("grid_history"));
    grid_history->setQuery(z_history);
    grid_history->setReadOnly(true);
    grid_history->setEditTriggers(QAbstractItemView::NoEditTriggers);
    navigator = new DbNavigator(this);
    navigator->setObjectName(QStringLiteral("navigator"));
    navigator->setQuery(z_history);
    using N = DbNavigator;
    // Only moving, cancel and refresh are offered: the history is read-only, so there are no
    // insert, delete or edit buttons.
    navigator->setVisibleButtons({N::First, N::Prior, N::Next, N::Last, N::Cancel, N::Refresh});

    popup_actions = new QMenu(this);
    popup_actions->setObjectName(QStringLiteral("popup_actions"));
    del_doc = popup_actions->addAction(QStringLiteral("Удалить документ"));
    del_doc->setObjectName(QStringLiteral("del_doc"));
    connectAction(del_doc, &QAction::triggered, this, &Tfrm_history_move::del_docClick);
    grid_history->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is in the grid viewport's coordinates, so the menu is placed by
    // mapping from the viewport rather than from the grid.
    connectAction(grid_history, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        popup_actions->popup(grid_history->viewport()->mapToGlobal(pos));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_history, 1);
    layout->addWidget(navigator);
}

void Tfrm_history_move::get_history_move(db::Query& query, int accountId) {
    pupilMovementDialogs().prepare(query, QStringLiteral("get_history_move"));
    query.param(QStringLiteral("account_id")).setInteger(accountId);
    pupilMovementDialogs().open(query);
    // The hidden fields are the ones del_docClick reads: the school that made the document, its
    // class id and its number.
    layOut(*grid_history,
           {{"x_entry_date", "Дата", 75}, {"x_edu_org", "ОУ", 180}, {"x_doc_class", "Действие", 130},
            {"x_paralel", "Параллель", 60}, {"x_class", "Класс", 120}},
           {"x_doc_class_id", "edu_id", "x_doc_no"});
}

// The rows carry no school, document class or number: nothing here can be cancelled.
void Tfrm_history_move::get_global_history_move(db::Query& query, int accountId) {
    pupilMovementDialogs().prepare(query, QStringLiteral("get_global_history_move"));
    query.param(QStringLiteral("account_id")).setInteger(accountId);
    pupilMovementDialogs().open(query);
    layOut(*grid_history,
           {{"x_entry_date", "Дата", 75}, {"x_doc_no", "№ документа", 80}, {"x_corpus", "Корпус", 180},
            {"x_paralel", "Параллель", 60}, {"x_class", "Класс", 120}, {"x_doc_name", "Действие", 150}},
           {});
    // These rows carry no edu_id, so a cancel could not be checked against the school; the menu
    // item is turned off.
    del_doc->setEnabled(false);
}

void Tfrm_history_move::do_doc_cancel_on_school(int docNumber, int docClass) {
    auto q = pupilMovementDialogs().statement(QStringLiteral("do_doc_cancel_on_school"));
    q->param(QStringLiteral("p_doc_number")).setInteger(docNumber);
    q->param(QStringLiteral("p_doc_class")).setInteger(docClass);
    pupilMovementDialogs().exec(*q);
}

void Tfrm_history_move::del_docClick() {
    // Nothing happens without an open, non-empty result that has an edu_id column, so the global
    // history returns here silently.
    if (!z_history->isOpen() || z_history->recordCount() == 0 || z_history->fieldIndex(QStringLiteral("edu_id")) < 0)
        return;
    // A document may be cancelled only when its edu_id equals the signed-in user name.
    if (z_history->field(QStringLiteral("edu_id")).asString() != userName()) {
        warning(QStringLiteral("Невозможно удалить документ созданный другим образовательным учреждением. "));
        return;
    }
    if (!ask(QStringLiteral("Удалить документ \"") + z_history->field(QStringLiteral("x_doc_class")).asString() +
             QStringLiteral("\" от ") + z_history->field(QStringLiteral("x_entry_date")).asString() +
             QStringLiteral("? Движение учащегося по этому документу будет отменено.")))
        return;
    // The document class id arrives as text and is turned into an integer for the statement.
    do_doc_cancel_on_school(int(z_history->field(QStringLiteral("x_doc_no")).asInteger()),
                            z_history->field(QStringLiteral("x_doc_class_id")).asString().toInt());
    info(QStringLiteral("Документ удален"));
    accept();
}

}  // namespace api

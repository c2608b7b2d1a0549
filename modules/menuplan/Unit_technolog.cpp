/*
 * Shows the shared menu matrix over this module's statements once the window first appears, and
 * only for the two logins FormShow compares; any other user gets a warning and nothing is filled.
 */
#include "Unit_technolog.h"

#include <QTableWidget>
#include <QTimer>

#include "messages.h"
#include "module_db.h"
#include "registry.h"
#include "session.h"
#include "user_action.h"
#include "widgets/menu_matrix.h"

DORV_REGISTER_CLASS(Tfrm_technolog);

namespace {

const api::ModuleDb database{QStringLiteral("menuplan"), QStringLiteral("pkg_menuplan")};

}  // namespace

Tfrm_technolog::Tfrm_technolog(QWidget* parent)
    : QWidget(parent),
      matrix_(new api::MenuMatrix(this, {database, QStringLiteral("create_schools"), QStringLiteral("create_menu_days"),
                                         QStringLiteral("build_grid_menu")},
                                  QStringLiteral("Button1"), 40)) {
    setObjectName(QStringLiteral("frm_technolog"));
    setWindowTitle(QStringLiteral("Рабочее место технолога"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);  // freed when closed
}

Tfrm_technolog::~Tfrm_technolog() { delete matrix_; }

void Tfrm_technolog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // opened_ makes the filling run on the first show only, not on each later show of the same
    // window.
    if (opened_) return;
    opened_ = true;
    // through the event loop, so that a failure reaches the application's handler
    QTimer::singleShot(0, this, [this] { api::runGuarded([this] { FormShow(); }); });
}

void Tfrm_technolog::FormShow() {
    // the buildings and menus of every school are the organisation's: a school's login reads none
    const QString user = api::userName();
    // The login name is compared exactly against two names; the check runs before any statement is
    // sent.
    if (user != QLatin1String("dorv_technolog") && user != QLatin1String("dorv")) {
        api::warning(QStringLiteral("Рабочее место технолога открывается только учетной записью комбината"));
        return;
    }
    // The matrix fills its structure, then its cells, before a cell is selected; setCurrentCell(1,
    // 1) picks the second row and second column.
    matrix_->fill();
    matrix_->fillCells();
    matrix_->string_schools_menu->setFocus();
    matrix_->string_schools_menu->setCurrentCell(1, 1);
    matrix_->showCurrentBuilding();
}

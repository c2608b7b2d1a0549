/*
 * Builds a modal two-column grid with no headers, which callers fill and read back one cell at a
 * time. OK marks its button with the confirmed tag before accepting, so a caller can tell a
 * confirmation from a plain close by reading that tag.
 */
#include "generic_dialogs/Paramedit.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialog_tag.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(TParamEditForm);

TParamEditForm::TParamEditForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ParamEditForm"));
    setWindowTitle(QStringLiteral("Параметры построения отчета"));

    // Starts with zero rows and two columns; setCell adds rows as needed.
    StringGrid = api::named<QTableWidget>(QStringLiteral("StringGrid"), 0, 2, this);
    StringGrid->horizontalHeader()->hide();  // no fixed row
    StringGrid->verticalHeader()->hide();
    StringGrid->horizontalHeader()->setDefaultSectionSize(250);
    StringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid->verticalHeader()->setDefaultSectionSize(18);
    StringGrid->verticalHeader()->setMinimumSectionSize(18);
    OkButton = api::named<QPushButton>(QStringLiteral("OkButton"), QStringLiteral("OK"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid, 1);
    layout->addWidget(OkButton, 0, Qt::AlignRight);
    resize(540, 320);
    api::connectAction(OkButton, &QPushButton::clicked, this, &TParamEditForm::OkButtonClick);
}

QString TParamEditForm::cell(int col, int row) const {
    const QTableWidgetItem* item = StringGrid->item(row, col);
    // A cell that was never written has no item and reads as an empty string.
    return item ? item->text() : QString();
}

void TParamEditForm::setCell(int col, int row, const QString& text) {
    // Only ever grows the grid. Writing row 5 into a 2-row grid makes 6 rows; writing a lower row
    // never shrinks it.
    if (row >= StringGrid->rowCount()) StringGrid->setRowCount(row + 1);
    StringGrid->setItem(row, col, new QTableWidgetItem(text));
}

void TParamEditForm::OkButtonClick() {
    // Set before accept so the tag is already in place when the modal call returns to the caller.
    setTag(OkButton, kTagConfirmed);
    accept();
}

}  // namespace api

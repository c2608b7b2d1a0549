// The orders of portions of a kindergarten building, sent from the documents tab's button
// "Заявки".

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "dialog_tag.h"
#include "documents_page.h"
#include "meals/Unit_orders.h"
#include "mealbook_db.h"
#include "messages.h"
#include "db/query.h"
#include "registry.h"
#include "session.h"

namespace mealbook {

void DocumentsPage::btn_ordersClick() {
    // The dialog is created from the registry by class name and runs modally. The QPointer becomes
    // null if the dialog is deleted while exec runs, so it is checked before any field is read.
    QPointer<api::Tfrm_orders> dialog = api::createRegistered<api::Tfrm_orders>(QStringLiteral("Tfrm_orders"), this);
    dialog->setWindowTitle(QStringLiteral("Заявки"));
    dialog->exec();
    if (!dialog) return;
    QStringList counts;
    // Confirmation is read from the tag left on the dialog's go button. Only when it is set are
    // the eight counts copied, in the dialog's field order, before the dialog goes.
    const bool confirmed = api::tagOf(dialog->btn_go) == api::kTagConfirmed;
    if (confirmed)
        for (QLineEdit* field : {dialog->ed_junior_4, dialog->ed_chgard_4, dialog->ed_junior_5, dialog->ed_chgard_5,
                                 dialog->ed_tub_junior_5, dialog->ed_tub_chgard_5, dialog->ed_diabetes_junior_5,
                                 dialog->ed_diabetes_chgard_5})
            counts << field->text();
    // Deleted explicitly here, so the save below runs with the dialog gone and uses only the
    // copied counts.
    delete dialog.data();
    if (confirmed) save_chgard_order(counts);
}

// The eight counts in the dialog's order go to the parameters in the order the call
// writes them; the server takes them by position.
void DocumentsPage::save_chgard_order(const QStringList& counts) {
    // Four statements run in order: the counts for the building, then a read of the building's
    // note and its id_1c code, then the codes written with that note, then the materials keyed by
    // the same note.
    const int corpus = currentCorpus();
    auto order = database.statement(QStringLiteral("save_chgard_order#1"));
    static const char* const kParams[] = {"par_junior_4", "par_chgard_4", "par_tuberculosis_4", "par_diabetes_4",
                                          "par_junior_5", "par_chgard_5", "par_tuberculosis_5", "par_diabetes_5"};
    // The schema is the session's user name.
    order->param(QStringLiteral("p_schema_name")).setText(api::userName());
    for (int i = 0; i < 8; ++i) {
        // A missing or blank count is sent as "0". For example, counts {"3", " "} send 3 and then
        // seven zeros.
        const QString count = i < counts.size() ? counts[i].trimmed() : QString();
        order->param(QString::fromLatin1(kParams[i])).setText(count.isEmpty() ? QStringLiteral("0") : count);
    }
    order->param(QStringLiteral("p_corpus_id")).setInteger(corpus);
    database.exec(*order);

    auto building = database.statement(QStringLiteral("save_chgard_order#2"));
    building->param(QStringLiteral("p_corpus_id")).setInteger(corpus);
    database.open(*building);
    const QString note = building->field(QStringLiteral("note")).asString();

    auto codes = database.statement(QStringLiteral("save_chgard_order#3"));
    codes->param(QStringLiteral("note")).setText(note);
    codes->param(QStringLiteral("1c_code")).setText(building->field(QStringLiteral("id_1c")).asString());
    codes->param(QStringLiteral("schema_name")).setText(api::userName());
    codes->param(QStringLiteral("p_corpus_id")).setInteger(corpus);
    database.exec(*codes);

    auto materials = database.statement(QStringLiteral("save_chgard_order#4"));
    materials->param(QStringLiteral("p_corpus_note")).setText(note);
    database.exec(*materials);
    // Reached only after all four statements have run.
    api::info(QStringLiteral("Заявка успешно обработана"));
}

}  // namespace mealbook

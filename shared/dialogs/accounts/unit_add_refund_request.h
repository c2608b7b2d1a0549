#pragma once
// Tfrm_add_refund_request "Создать заявление на возврат средств": a new request to pay the
// money left on a pupil's personal account back to the applicant's bank card. The caller
// gives btn_find_pupil_info its account look-up (it fills the pupil's block and the amount),
// shows the dialog and, when btn_go carries the tag 666, sends the fields.
//
// "Создать" checks the fields in a fixed order and stops at the first failure with its
// message (error icon), the dialog staying open: the applicant's names and phone, the
// passport's series (4 characters) and number (6), its issuing authority and date, the
// account number (9 characters at least), the last day of meals, the bank's code (9) and
// account number (20, not trimmed), the reason. An empty parallel goes to the caller as
// "666". The text fields are trimmed before their checks.

#include <QDialog>

#include "api_export.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace db { class Query; }

namespace api {

class DbLookupCombo;

class API_EXPORT Tfrm_add_refund_request : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_add_refund_request(QWidget* parent = nullptr);

    void btn_goClick();
    void btn_copy_parent_fioClick();

    // "Заявитель"
    QLineEdit* ed_parent_last_name;
    QLineEdit* ed_parent_first_name;
    QLineEdit* ed_parent_middle_name;
    QLineEdit* ed_parent_phone;
    // "Паспортные данные заявителя"
    QLineEdit* ed_passp_ser;
    QLineEdit* ed_passp_num;
    QLineEdit* ed_passp_giveout_org;
    QLineEdit* ed_pasp_giveout_date;
    // "Обучающийся"
    QLineEdit* ed_account_id;
    QToolButton* btn_find_pupil_info;
    QLineEdit* ed_pupil_last_name;
    QLineEdit* ed_pupil_first_name;
    QLineEdit* ed_pupil_middle_name;
    QLineEdit* ed_org_name;
    QLineEdit* ed_parallel;
    QLineEdit* ed_class;
    QLineEdit* ed_last_date;
    // "В связи с"
    db::Query* z_reason;
    DbLookupCombo* db_reason;
    // "Прошу перевести денежные средства"
    QLineEdit* ed_amount;
    // "Реквизиты"
    QLineEdit* ed_bik;
    QLineEdit* ed_bank_account;
    QLineEdit* ed_bank_card_last_name;
    QLineEdit* ed_bank_card_first_name;
    QLineEdit* ed_bank_card_middle_name;
    QToolButton* btn_copy_parent_fio;
    QPushButton* btn_go;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool shownOnce_ = false;
};

}  // namespace api

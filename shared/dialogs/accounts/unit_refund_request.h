#pragma once
// Tfrm_refund_request "Редактировать заявление": an existing refund request, loaded when the
// dialog is shown (request_id, set by the caller), corrected by the staff and given a status.
// "Сохранить" tags itself 666 and closes without checks; the caller sends the fields and
// the status chosen in db_status. Despite their names the ..._pupil name fields and the phone
// hold the applicant's data.

#include <QDialog>

#include "api_export.h"

class QLineEdit;
class QPushButton;

namespace db { class Query; }

namespace api {

class DbLookupCombo;

class API_EXPORT Tfrm_refund_request : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_refund_request(QWidget* parent = nullptr);

    int request_id = 0;  // the request to load

    db::Query* z_status;
    DbLookupCombo* db_status;
    QLineEdit* ed_last_name_pupil;
    QLineEdit* ed_first_name_pupil;
    QLineEdit* ed_middle_name_pupil;
    QLineEdit* ed_ser_doc_pasp;
    QLineEdit* ed_num_doc_pasp;
    QLineEdit* ed_give_org;
    QLineEdit* ed_give_date;
    QLineEdit* ed_last_date;
    db::Query* z_request_status;
    DbLookupCombo* db_reason;
    QLineEdit* ed_amount;
    QLineEdit* ed_bik;
    QLineEdit* ed_bank_account;
    QLineEdit* ed_last_name_card;
    QLineEdit* ed_first_name_card;
    QLineEdit* ed_middle_name_card;
    QLineEdit* ed_phone_pupil;
    db::Query* z_request;
    QPushButton* btn_go;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    bool loaded_ = false;
};

}  // namespace api

/*
 * A period picker with a year field stepped by two arrow buttons, twelve month buttons, four
 * quarter buttons and a day button that reveals a calendar. Each choice stores its result in
 * public fields or a widget tag and accepts the dialog at once. The caller tells which kind of
 * period came back by which tag was set. Quarter bounds are built as day-and-month text joined to
 * the year text and parsed by fromShortDate.
 */
#include "generic_dialogs/Unit_filter_period.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "dates.h"
#include "dialog_tag.h"
#include "registry.h"
#include "user_action.h"
#include "widgets/named.h"

namespace api {

DORV_REGISTER_CLASS(Tfrm_filter_period);

namespace {

QToolButton* speedButton(int number, const QString& caption, QWidget* parent) {
    auto* button = new QToolButton(parent);
    // Numbering: 1 and 2 step the year, 3–14 are the months, 15–18 the quarters and 19 the day
    // button.
    button->setObjectName(QStringLiteral("SpeedButton%1").arg(number));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Indexed by month minus one.
const char* const kMonths[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                               "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
// The first and last day of each quarter, as text before the year.
const char* const kQuarterBeg[] = {"01.01.", "01.04.", "01.07.", "01.10."};
const char* const kQuarterEnd[] = {"31.03.", "30.06.", "30.09.", "31.12."};

}  // namespace

Tfrm_filter_period::Tfrm_filter_period(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_filter_period"));
    setWindowTitle(QStringLiteral("Выбор периода"));

    SpeedButton1 = speedButton(1, QStringLiteral("<"), this);
    ed_year = api::named<QLineEdit>(QStringLiteral("ed_year"), this);
    ed_year->setReadOnly(true);
    ed_year->setAlignment(Qt::AlignCenter);
    SpeedButton2 = speedButton(2, QStringLiteral(">"), this);
    auto* yearBar = new QHBoxLayout;
    yearBar->addWidget(SpeedButton1);
    yearBar->addWidget(ed_year);
    yearBar->addWidget(SpeedButton2);

    auto* grid = new QGridLayout;
    // Month m sits at row (m-1)/3, column (m-1)%3 and gets button number m+2. October (10) lands
    // at row 3, column 0, as SpeedButton12.
    for (int month = 1; month <= 12; ++month) {
        QToolButton* button = speedButton(month + 2, QString::fromUtf8(kMonths[month - 1]), this);
        monthButtons << button;
        grid->addWidget(button, (month - 1) / 3, (month - 1) % 3);
        api::connectAction(button, &QToolButton::clicked, this, [this, month] { monthClick(month); });
    }
    // Quarters fill the fourth column, one per row, as SpeedButton15 to SpeedButton18.
    for (int quarter = 1; quarter <= 4; ++quarter) {
        QToolButton* button = speedButton(quarter + 14, QStringLiteral("%1 квартал").arg(quarter), this);
        quarterButtons << button;
        grid->addWidget(button, quarter - 1, 3);
        api::connectAction(button, &QToolButton::clicked, this, [this, quarter] { quarterClick(quarter); });
    }
    SpeedButton19 = speedButton(19, QStringLiteral("День"), this);
    // Spans all four columns below the month rows.
    grid->addWidget(SpeedButton19, 4, 0, 1, 4);
    calendar = api::named<QCalendarWidget>(QStringLiteral("calendar"), this);
    // Stays hidden until the day button is pressed.
    calendar->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(yearBar);
    layout->addLayout(grid);
    layout->addWidget(calendar);

    api::connectAction(SpeedButton1, &QToolButton::clicked, this, &Tfrm_filter_period::SpeedButton1Click);
    api::connectAction(SpeedButton2, &QToolButton::clicked, this, &Tfrm_filter_period::SpeedButton2Click);
    api::connectAction(SpeedButton19, &QToolButton::clicked, this, &Tfrm_filter_period::SpeedButton19Click);
    // Both a click and activation of a date confirm it.
    api::connectAction(calendar, &QCalendarWidget::clicked, this, &Tfrm_filter_period::calendarChange);
    api::connectAction(calendar, &QCalendarWidget::activated, this, &Tfrm_filter_period::calendarChange);
}

// An empty or non-numeric year reads as 0, so stepping gives -1 or 1.
void Tfrm_filter_period::stepYear(int delta) { ed_year->setText(QString::number(ed_year->text().toInt() + delta)); }

void Tfrm_filter_period::SpeedButton1Click() { stepYear(-1); }
void Tfrm_filter_period::SpeedButton2Click() { stepYear(+1); }

void Tfrm_filter_period::monthClick(int month) {
    // Only the month number is stored; the year stays in ed_year.
    month_num = month;
    month_tag = kTagConfirmed;
    accept();
}

void Tfrm_filter_period::quarterClick(int quarter) {
    const QString year = ed_year->text();
    // For quarter 2 the texts are "01.04." and "30.06.", each followed by the year text in
    // ed_year.
    period_beg = fromShortDate(QString::fromLatin1(kQuarterBeg[quarter - 1]) + year);
    period_end = fromShortDate(QString::fromLatin1(kQuarterEnd[quarter - 1]) + year);
    quarter_tag = kTagConfirmed;
    accept();
}

void Tfrm_filter_period::SpeedButton19Click() {
    calendar->show();
    calendar->setFocus();
}

void Tfrm_filter_period::calendarChange() {
    // The chosen date stays in the calendar; the tag tells the caller to read it from there.
    setTag(calendar, kTagConfirmed);
    accept();
}

}  // namespace api

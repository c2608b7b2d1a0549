#pragma once
// The personal card of a pupil ("Личная карточка") and the new personal account ("Новый
// лицевой счет"), the same on every page that lists accounts (pupils on the roll, all
// accounts, contracts). Both open Tfrm_pupil_change_info; saving is the staff login's only
// (any other login gets the staff-login message and nothing is written).
//   card:         the names and birth date written to public.human; a lock state changed in
//                 the dialog goes through dorv.lock_manager with the duty administrator's
//                 name and the reason typed (its history in dorv.history_block)
//   new account:  a new row of public.human numbered by public.seq_human

#include <QString>

class QWidget;

namespace staffdesk {

// Shows the card of the account; true when it was saved (the caller reads its list again).
bool showPersonalCard(QWidget* parent, int accountId);
// Shows the empty card; true when an account was created.
bool createPersonalAccount(QWidget* parent);

// Refuses (message, silent abort) unless the staff login "dorv" is signed in.
void requireStaffLogin();

}  // namespace staffdesk

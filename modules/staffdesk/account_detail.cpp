// The account detail report of an account, offered by every list of the workstation.

#include "frm_analyst.h"

void Tfrm_analyst::showAccountDetail(int) {}

#include "ui/heating_primary.h"
#include "ui/string_grid.h"

// Built with the calculation commands.

void thfp::hmm_calc_rsvo_click(QObject*) { hfp->hsg_house->commit_pending_edit(); }

void thfp::hmm_calc_svotp_click(QObject*) { hfp->hsg_house->commit_pending_edit(); }

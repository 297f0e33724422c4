#include "ui/heating_primary.h"
#include "ui/string_grid.h"

// Built with the file commands.

void thfp::hmm_fso_click(QObject*) { hfp->hsg_house->commit_pending_edit(); }

void thfp::hmm_fss_click(QObject*) { hfp->hsg_house->commit_pending_edit(); }

void thfp::hmm_fpo_click(QObject*) { hfp->hsg_house->commit_pending_edit(); }

#pragma once
// Chief header of the main window: the window class and the globals that hold
// the rooms, the pipes, their counts and the current source-data path for the
// whole run.

#include "calc/records.h"
#include "ui/file_dialog.h"

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;
class labeled_edit;
class string_grid;

namespace Ui {
class thfp;
}

class thfp : public QMainWindow {
    Q_OBJECT

public:
    // Stores itself in hfp before anything of it is built, then builds the
    // form and runs formcreate.
    explicit thfp(QWidget* parent = nullptr);
    ~thfp() override;

    QPushButton* hb_up_ = nullptr;
    QPushButton* hb_add_ = nullptr;
    QPushButton* hb_down_ = nullptr;
    QPushButton* hb_remove_ = nullptr;
    QMenuBar* hmm = nullptr;
    QMenu* hmm_f = nullptr;
    QAction* hmm_fso_ = nullptr;
    QAction* hmm_fss_ = nullptr;
    QAction* hmm_fpo_ = nullptr;
    QMenu* hmm_calc = nullptr;
    QAction* hmm_calc_rsvo_ = nullptr;
    QAction* hmm_calc_svotp_ = nullptr;
    string_grid* hsg_house = nullptr;
    string_grid* hsg_truba = nullptr;
    file_dialog hhod{file_dialog_kind::open};
    file_dialog hhsd{file_dialog_kind::save};
    file_dialog hpod{file_dialog_kind::open};
    QGroupBox* hgb_tp = nullptr;
    QGroupBox* hgb_rad = nullptr;
    QGroupBox* hgb_rows = nullptr;
    QGroupBox* hgb_ntrop = nullptr;
    labeled_edit* hle_rsvo_to = nullptr;
    labeled_edit* hle_rsvo_tp = nullptr;
    labeled_edit* hle_rsvo_upd = nullptr;
    labeled_edit* hle_svotp_to = nullptr;
    labeled_edit* hle_svotp_tp = nullptr;
    labeled_edit* hle_svotp_upd = nullptr;
    labeled_edit* hle_ntrop_tpod = nullptr;
    labeled_edit* hle_ntrop_tobr = nullptr;
    labeled_edit* hle_ntrop_tpom = nullptr;

    // The handlers take the sender and ignore it; they reach the components
    // through hfp.  They never catch: run_command shows what they raise.
    void formcreate(QObject* sender);
    void hb_up_click(QObject* sender);
    void hb_add_click(QObject* sender);
    void hb_down_click(QObject* sender);
    void hb_remove_click(QObject* sender);
    void hmm_fso_click(QObject* sender);
    void hmm_fss_click(QObject* sender);
    void hmm_fpo_click(QObject* sender);
    void hmm_calc_rsvo_click(QObject* sender);
    void hmm_calc_svotp_click(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void take_components();
    void connect_handlers();

    std::unique_ptr<Ui::thfp> form_;
    bool shown_before_ = false;
};

extern thfp* hfp;
extern std::string source_file_name;
extern std::uint16_t room_count;
extern std::uint16_t pipe_count;
extern calc::building rooms;
extern calc::pipe_mix pipes;

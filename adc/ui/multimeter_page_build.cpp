// The "Мультиметр" page's construction and layout: its controls, the channel panels, the fixed
// texts, the averaging list, the parts this build does not show, and the window's size rules as
// they apply to the page.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "adc/rules/adc_item_texts.h"
#include "adc/ui/multimeter_page.h"
#include "adc/ui/record_log_panel.h"
#include "entry_state.h"
#include "form_building.h"

namespace z210 {

// The three run controls come from the window's device band, so they are copied into c_ before
// Build. Connect runs after Build because the page's own controls exist only once Build has
// created them.
MultimeterPage::MultimeterPage(MultimeterWindow& window, MultimeterRun& run, QTabWidget* pages,
                               const MultimeterRunControls& runControls)
    : window_(window), run_(run) {
    c_.StartMultimeterLMDSpeedButton = runControls.StartMultimeterLMDSpeedButton;
    c_.AdcFlagLMDCheckBox = runControls.AdcFlagLMDCheckBox;
    c_.AdcFlashLed = runControls.AdcFlashLed;
    Build(pages);
    Connect();
}

// The outer panel is 1196×790. The stream panel takes its top 706 px, and the equipment panel sits
// at y 708 with a height of 80, ending at 788. CreateChannelPanels runs last because its parent,
// AdcIndividualParsLMDSimplePanel, is made in BuildChannelArea.
void MultimeterPage::Build(QTabWidget* pages) {
    c_.MultimeterLMDTabSheet = Named(new QWidget, "MultimeterLMDTabSheet", QRect());
    pages->addTab(c_.MultimeterLMDTabSheet, QStringLiteral("Мультиметр"));
    c_.MultimeterLMDSimplePanel = Panel(c_.MultimeterLMDTabSheet, "MultimeterLMDSimplePanel", QRect(2, 2, 1196, 790));
    c_.AdcStreamLMDSimplePanel = Panel(c_.MultimeterLMDSimplePanel, "AdcStreamLMDSimplePanel", QRect(0, 0, 1196, 706));
    BuildCommonControls();
    BuildChannelArea();
    c_.MultimeterEquipmentLMDSimplePanel =
        Panel(c_.MultimeterLMDSimplePanel, "MultimeterEquipmentLMDSimplePanel", QRect(0, 708, 1196, 80));
    Group(c_.MultimeterEquipmentLMDSimplePanel, "Generator3407LMDGroupBox", "Генератор 3407", QRect(4, 4, 590, 72));
    Group(c_.MultimeterEquipmentLMDSimplePanel, "Multimeter34465ALMDGroupBox", "Мультиметр 34465A", QRect(600, 4, 590, 72));

    // Dashes stand in until a device reports values. ResetForDiscovery writes the same dashes back
    // for the rate field and the frame and time labels.
    c_.ComputationModeLabLMDLabel->setText(QStringLiteral("---"));
    c_.AmplitudeTypeLabLMDLabel->setText(QStringLiteral("---"));
    c_.AdcRateLMDEdit->setText(QStringLiteral("------"));
    c_.KadrRateLMDLabel->setText(QStringLiteral("------"));
    c_.AcquisitionTimeLMDLabel->setText(QStringLiteral("----"));
    c_.AverageDividerLMDComboBox->addItem(QStringLiteral(" Откл."));
    // Item 0 turns averaging off, and item i from 1 to 127 shows the divisor i + 1. For example,
    // index 3 shows "    4", and the last item, 127, shows 128.
    for (int n = 2; n <= 128; ++n) c_.AverageDividerLMDComboBox->addItem(QStringLiteral("    ") + QString::number(n));
    c_.AverageDividerLMDComboBox->setMaxVisibleItems(16);
    // An index of -1 leaves each group control showing no item until a setting or a handler
    // chooses one. ResetForDiscovery restores this same state.
    c_.InputConnectionModeLMDComboBox->setCurrentIndex(-1);
    c_.AllChannelsLMDCheckBox->setCheckState(Qt::Unchecked);
    c_.AllInputRangeLMDComboBox->setCurrentIndex(-1);
    c_.AllParTypeLMDComboBox->setCurrentIndex(-1);
    CreateChannelPanels();
}

// Five panels sit across the "Общие параметры" group at x 6, 532, 798, 924 and 1050, with widths
// 520, 260, 120, 120 and 136. The record log is placed at x 924, over the acquisition-time panel,
// which HideUnusedControls later hides.
void MultimeterPage::BuildCommonControls() {
    c_.AdcGroupParsLMDGroupBox =
        Group(c_.AdcStreamLMDSimplePanel, "AdcGroupParsLMDGroupBox", "Общие параметры", QRect(2, 0, 1192, 100));
    QWidget* common = c_.AdcGroupParsLMDGroupBox;
    c_.AdcChannelsCommonLMDSimplePanel = Panel(common, "AdcChannelsCommonLMDSimplePanel", QRect(6, 18, 520, 76));
    QWidget* channels = c_.AdcChannelsCommonLMDSimplePanel;
    c_.AllChannelsLMDCheckBox =
        Named(new QCheckBox(QStringLiteral("Все каналы"), channels), "AllChannelsLMDCheckBox", QRect(8, 8, 130, 24));
    // With tristate on, the box can show a partial state as well as checked and unchecked.
    c_.AllChannelsLMDCheckBox->setTristate(true);
    c_.InputConnectionModeLMDComboBox = List(channels, "InputConnectionModeLMDComboBox", QRect(8, 40, 190, 28),
                                             std::array{"   С общей землей", "Дифференциальное"}, "Режим работы");
    c_.AllInputRangeLMDComboBox =
        List(channels, "AllInputRangeLMDComboBox", QRect(206, 40, 90, 28), RangeItems(true), "Предел измерений");
    c_.AllParTypeLMDComboBox =
        List(channels, "AllParTypeLMDComboBox", QRect(304, 40, 100, 28), kParameterTypeItems, "Режим измерений");

    c_.AdcRateLMDSimplePanel = Panel(common, "AdcRateLMDSimplePanel", QRect(532, 18, 260, 76));
    Label(c_.AdcRateLMDSimplePanel, "AdcRateLabLMDLabel", "Частота преобразо- ваний АЦП, кГц", QRect(6, 4, 130, 36))
        ->setWordWrap(true);
    c_.AdcRateLMDEdit = Named(new QLineEdit(c_.AdcRateLMDSimplePanel), "AdcRateLMDEdit", QRect(140, 8, 110, 28));
    // The tooltip tells the user that Enter completes an entry; CommitAdcRate handles that key.
    c_.AdcRateLMDEdit->setToolTip(QStringLiteral("Для завершения ввода нажмите 'ENTER'"));
    Label(c_.AdcRateLMDSimplePanel, "KadrRateLabLMDLabel", "Частота кадра, кГц", QRect(6, 46, 130, 24));
    // The frame-rate label starts empty, and Build then fills it with dashes.
    c_.KadrRateLMDLabel = Label(c_.AdcRateLMDSimplePanel, "KadrRateLMDLabel", "", QRect(140, 46, 110, 24));

    c_.AverageDividerLMDSimplePanel = Panel(common, "AverageDividerLMDSimplePanel", QRect(798, 18, 120, 76));
    c_.AverageDividerLabLMDLabel =
        Label(c_.AverageDividerLMDSimplePanel, "AverageDividerLabLMDLabel", "Усред- нение", QRect(6, 4, 100, 36));
    c_.AverageDividerLabLMDLabel->setWordWrap(true);
    c_.AverageDividerLMDComboBox =
        Named(new QComboBox(c_.AverageDividerLMDSimplePanel), "AverageDividerLMDComboBox", QRect(6, 42, 100, 28));

    c_.AcquisitionTimeLMDSimplePanel = Panel(common, "AcquisitionTimeLMDSimplePanel", QRect(924, 18, 120, 76));
    c_.AcquisitionTimeLMDLabel =
        Label(c_.AcquisitionTimeLMDSimplePanel, "AcquisitionTimeLMDLabel", "", QRect(6, 26, 100, 24));
    c_.ComputationInfoLMDSimplePanel = Panel(common, "ComputationInfoLMDSimplePanel", QRect(1050, 18, 136, 76));
    c_.ComputationModeLabLMDLabel =
        Label(c_.ComputationInfoLMDSimplePanel, "ComputationModeLabLMDLabel", "", QRect(6, 8, 120, 24));
    c_.ComputationModeLabLMDLabel->setToolTip(QStringLiteral("Метод расчёта измеряемых величин"));
    c_.AmplitudeTypeLabLMDLabel = Label(c_.ComputationInfoLMDSimplePanel, "AmplitudeTypeLabLMDLabel", "", QRect(6, 42, 120, 24));
    c_.AmplitudeTypeLabLMDLabel->setToolTip(QStringLiteral("Тип амплитуды"));
    // Beside the averaging once the hidden panels make room (HideUnusedControls moves it there).
    c_.RecordLog = new RecordLogPanel(common, QRect(924, 18, 134, 76));
}

// The scroll box is 1184×576 inside a 1192×600 group. The panel it scrolls has a minimum of
// 1184×578, 2 px taller than the box, so ChannelAreaNeedsScrollBar returns true at these build
// sizes.
void MultimeterPage::BuildChannelArea() {
    c_.AdcIndividualParsLMDGroupBox = Group(c_.AdcStreamLMDSimplePanel, "AdcIndividualParsLMDGroupBox",
                                            "Индивидуальные параметры", QRect(2, 102, 1192, 600));
    c_.AdcIndividualParsLMDScrollBox =
        Named(new QScrollArea(c_.AdcIndividualParsLMDGroupBox), "AdcIndividualParsLMDScrollBox", QRect(4, 20, 1184, 576));
    // The width of the channel area is fixed, so only a vertical bar can appear.
    c_.AdcIndividualParsLMDScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c_.AdcIndividualParsLMDScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    c_.AdcIndividualParsLMDSimplePanel = Named(new QFrame, "AdcIndividualParsLMDSimplePanel", QRect(0, 0, 1184, 578));
    // ChannelAreaNeedsScrollBar and WidenForScrollBar read the content height from this minimum
    // size, not from the panel's current height.
    c_.AdcIndividualParsLMDSimplePanel->setMinimumSize(1184, 578);
    c_.AdcIndividualParsLMDScrollBox->setWidget(c_.AdcIndividualParsLMDSimplePanel);
    // Right of the group's title, above the scroll box: the strip the title leaves free.
    c_.MeasurementSummaryLabel = Label(c_.AdcIndividualParsLMDGroupBox, "MeasurementSummaryLabel", "", QRect(220, 0, 964, 18));
    c_.MeasurementSummaryLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The summary is read-only, but selecting with the mouse lets its text be copied.
    c_.MeasurementSummaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = c_.MeasurementSummaryLabel->font();
    font.setPixelSize(12);
    c_.MeasurementSummaryLabel->setFont(font);
}

// Panel index i = c * 16 + r, so column 0 holds panels 0 to 15 and column 1 holds panels 16 to 31.
// For example, c = 1 and r = 3 gives panel 19, placed one panel width plus 1 px to the right and
// three panel heights plus 2 px down. Every panel starts disabled and reset.
void MultimeterPage::CreateChannelPanels() {
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 16; ++r) {
            const int i = c * 16 + r;
            auto* panel = new TZ210AdcChannelFrame(c_.AdcIndividualParsLMDSimplePanel, static_cast<uint16_t>(i));
            c_.AdcFrames[static_cast<size_t>(i)] = panel;
            panel->setObjectName(QStringLiteral("Z210AdcChannel%1Frame").arg(i));
            const QRect inner = panel->Z210AdcChannelLMDSimplePanel->geometry();
            // The frame is sized to the right and bottom edges of its inner panel, so it encloses
            // that panel exactly. The move on the next line relies on this size.
            panel->resize(inner.left() + inner.width(), inner.top() + inner.height());
            panel->move(panel->width() * c + 1, panel->height() * r + 2);
            panel->DisableWholePanel();
            panel->Reset();
            panel->show();
        }
    }
}

// With the build widths, the shift is (120 + 136) / 2 = 128. The channel, rate and averaging
// panels and the record log each move 128 px right: the channel panel from x 6 to 134, the
// averaging panel from 798 to 926, and the log from 924 to 1052. This splits the freed 256 px
// evenly on both sides. The hidden panels keep their widths, so the sum can be read after hide.
void MultimeterPage::HideUnusedControls() {
    for (QWidget* hidden : std::initializer_list<QWidget*>{c_.AcquisitionTimeLMDSimplePanel, c_.ComputationInfoLMDSimplePanel,
                                                           c_.MultimeterEquipmentLMDSimplePanel})
        hidden->hide();
    const int shift = (c_.AcquisitionTimeLMDSimplePanel->width() + c_.ComputationInfoLMDSimplePanel->width()) / 2;
    for (QWidget* moved : std::initializer_list<QWidget*>{c_.AdcChannelsCommonLMDSimplePanel, c_.AdcRateLMDSimplePanel,
                                                          c_.AverageDividerLMDSimplePanel, c_.RecordLog->Panel()})
        moved->move(moved->pos() + QPoint(shift, 0));
}

// WidenForScrollBar changes this width, so the value read here depends on whether it has run.
int MultimeterPage::PanelWidth() const { return c_.MultimeterLMDSimplePanel->width(); }

// The equipment panel's 80 px are taken off first, giving 790 − 80 = 710; HideUnusedControls then
// hides that panel. For a 1200×700 page, 710 > 700, so the height becomes 690, x = (1200 − 1196) /
// 2 = 2, and y = (700 − 690) / 2 + 1 = 6.
void MultimeterPage::FitToPage(QSize page) {
    QFrame* panel = c_.MultimeterLMDSimplePanel;
    panel->resize(panel->width(), panel->height() - c_.MultimeterEquipmentLMDSimplePanel->height());
    if (page.height() < panel->height()) panel->resize(panel->width(), page.height() - 10);
    panel->move((page.width() - panel->width()) / 2, (page.height() - panel->height()) / 2 + 1);
    HideUnusedControls();
}

// The comparison uses the content's minimum height, 578 at build, against the scroll box's current
// height, 576 at build.
bool MultimeterPage::ChannelAreaNeedsScrollBar() const {
    return c_.AdcIndividualParsLMDSimplePanel->minimumHeight() > c_.AdcIndividualParsLMDScrollBox->height();
}

// The four nested containers each grow by the bar's width, but the channel panel inside keeps its
// width, so the added strip holds the bar. For example, with a 17 px bar the outer panel goes from
// 1196 to 1213 wide, is re-centred horizontally on pageWidth, and keeps its y.
void MultimeterPage::WidenForScrollBar(int scrollBar, int pageWidth) {
    for (QWidget* widened : std::initializer_list<QWidget*>{c_.MultimeterLMDSimplePanel, c_.AdcStreamLMDSimplePanel,
                                                            c_.AdcIndividualParsLMDGroupBox,
                                                            c_.AdcIndividualParsLMDScrollBox})
        widened->resize(widened->width() + scrollBar, widened->height());
    c_.MultimeterLMDSimplePanel->move((pageWidth - c_.MultimeterLMDSimplePanel->width()) / 2,
                                      c_.MultimeterLMDSimplePanel->y());
    c_.AdcIndividualParsLMDScrollBox->verticalScrollBar()->setRange(0, c_.AdcIndividualParsLMDSimplePanel->minimumHeight());
}

// Only wheel events on the scroll box's viewport are taken, and only while the bar is visible;
// otherwise the result is false. A positive delta moves up by one single step, and zero or a
// negative delta moves down by one. The scroll box then takes the focus.
bool MultimeterPage::ScrollChannelArea(QObject* watched, int wheelDelta) {
    if (watched != c_.AdcIndividualParsLMDScrollBox->viewport()) return false;
    QScrollBar* bar = c_.AdcIndividualParsLMDScrollBox->verticalScrollBar();
    if (!bar->isVisible()) return false;
    const int notch = wheelDelta > 0 ? -1 : 1;
    bar->setValue(bar->value() + notch * bar->singleStep());
    c_.AdcIndividualParsLMDScrollBox->setFocus();
    return true;
}

// The test is by identity, so only the inner channel panel counts as the container, not the scroll
// box or the group around it.
bool MultimeterPage::IsChannelContainer(const QWidget* widget) const { return widget == c_.AdcIndividualParsLMDSimplePanel; }

// The start button reads this; the state comes from the entry marking kept by entry_state.
bool MultimeterPage::RateEntryConfirmed() const { return !IsEntryUnconfirmed(c_.AdcRateLMDEdit); }

// When the box is ticked, both groups are enabled through the window before ApplyAdcEnable runs.
// When it is cleared, only ApplyAdcEnable(false) runs.
void MultimeterPage::AdcFlagChanged(bool ticked) {
    if (ticked) {
        window_.SetControlsEnabled(c_.AdcGroupParsLMDGroupBox, true);
        window_.SetControlsEnabled(c_.AdcIndividualParsLMDGroupBox, true);
    }
    ApplyAdcEnable(ticked);
}

// This restores the group controls and the dashes exactly as Build leaves them, then resets each
// of the 32 panels. The averaging choice, the computation labels and the summary line are left as
// they are.
void MultimeterPage::ResetForDiscovery() {
    c_.InputConnectionModeLMDComboBox->setCurrentIndex(-1);
    c_.AllChannelsLMDCheckBox->setCheckState(Qt::Unchecked);
    c_.AllInputRangeLMDComboBox->setCurrentIndex(-1);
    c_.AllParTypeLMDComboBox->setCurrentIndex(-1);
    c_.AdcRateLMDEdit->setText(QStringLiteral("------"));
    c_.KadrRateLMDLabel->setText(QStringLiteral("------"));
    c_.AcquisitionTimeLMDLabel->setText(QStringLiteral("----"));
    for (TZ210AdcChannelFrame* panel : c_.AdcFrames) panel->Reset();
}

// Each container from the outer panel down to the channel panel is enabled, including the scroll
// box's viewport on its own. Only the common group goes through the window's SetControlsEnabled;
// the others use setEnabled directly.
void MultimeterPage::UnlockForConfiguredDevice() {
    c_.AdcStreamLMDSimplePanel->setEnabled(true);
    window_.SetControlsEnabled(c_.AdcGroupParsLMDGroupBox, true);
    c_.AdcIndividualParsLMDGroupBox->setEnabled(true);
    c_.AdcIndividualParsLMDScrollBox->setEnabled(true);
    c_.AdcIndividualParsLMDScrollBox->viewport()->setEnabled(true);
    c_.AdcIndividualParsLMDSimplePanel->setEnabled(true);
    c_.MultimeterLMDSimplePanel->setEnabled(true);
}

}  // namespace z210

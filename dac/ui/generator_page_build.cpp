// The "Генератор" page's construction and layout: its panels, the DAC frequency panel beside
// them, and the window's size rules as they apply to the page.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "dac/ui/generator_page.h"
#include "entry_state.h"
#include "form_building.h"

namespace z210 {

// Build runs before Connect because Connect walks the frames and edits that Build creates.
GeneratorPage::GeneratorPage(GeneratorWindow& window, GeneratorRun& run, QTabWidget* pages, QCheckBox* dacFlag)
    : window_(window), run_(run) {
    c_.DacFlagLMDCheckBox = dacFlag;
    Build(pages);
    Connect();
}

void GeneratorPage::Build(QTabWidget* pages) {
    c_.DacsLMDTabSheet = Named(new QWidget, "DacsLMDTabSheet", QRect());
    pages->addTab(c_.DacsLMDTabSheet, QStringLiteral("Генератор"));
    c_.GeneratorLMDSimplePanel = Panel(c_.DacsLMDTabSheet, "GeneratorLMDSimplePanel", QRect(196, 200, 804, 290));
    // The two channel panels (596 pixels side by side) with the DAC frequency to their right.
    c_.DacLMDSimplePanel = Panel(c_.GeneratorLMDSimplePanel, "DacLMDSimplePanel", QRect(8, 8, 788, 196));
    c_.DacRateLMDSimplePanel = Panel(c_.DacLMDSimplePanel, "DacRateLMDSimplePanel", QRect(597, 2, 184, 78));
    Label(c_.DacRateLMDSimplePanel, "DacRateLabLMDLabel", "Частота ЦАП, кГц:", QRect(6, 6, 172, 24))
        ->setFont(FontOf("Arial", 17));
    c_.DacRateLMDLabel = Label(c_.DacRateLMDSimplePanel, "DacRateLMDLabel", "", QRect(24, 36, 136, 32));
    c_.DacRateLMDLabel->setFont(FontOf("Courier New", 20, true));
    c_.DacRateLMDLabel->setAlignment(Qt::AlignCenter);
    c_.DacRateLMDLabel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    c_.GeneratorEquipmentLMDSimplePanel =
        Panel(c_.GeneratorLMDSimplePanel, "GeneratorEquipmentLMDSimplePanel", QRect(8, 210, 788, 72));
    Group(c_.GeneratorEquipmentLMDSimplePanel, "GeneratorMultimeter34465ALMDGroupBox", "Мультиметр 34465A",
          QRect(4, 4, 780, 64));
    for (int j = 0; j < 2; ++j) {
        // Each frame is created with its channel number j.
        auto* panel = new TZ210DacChannelFrame(c_.DacLMDSimplePanel, static_cast<uint16_t>(j));
        c_.DacFrames[static_cast<size_t>(j)] = panel;
        panel->setObjectName(QStringLiteral("U210DacChannel%1Frame").arg(j));
        const QRect inner = panel->Z210DacChannelLMDSimplePanel->geometry();
        // Sizes the frame to just contain its inner panel, from its own origin to that panel's far
        // corner.
        panel->resize(inner.left() + inner.width(), inner.top() + inner.height());
        // Places the frames with a one-pixel overlap. With a width of 298, frame 0 goes to x=1 and
        // frame 1 to x=298, and both cover column 298.
        panel->move((panel->width() - 1) * j + 1, 1);
        // Puts the frame beneath its siblings, so the rate panel created before it stays on top
        // where they overlap.
        panel->lower();
    }
}

// Takes the equipment panel's height off the page panel and shifts the page panel down by half of
// it. For example, with 72 the height goes from 290 to 218 and the panel moves down 36 pixels.
void GeneratorPage::FitToPage() {
    QFrame* panel = c_.GeneratorLMDSimplePanel;
    const int equipment = c_.GeneratorEquipmentLMDSimplePanel->height();
    panel->resize(panel->width(), panel->height() - equipment);
    panel->move(panel->pos() + QPoint(0, equipment / 2));
    c_.GeneratorEquipmentLMDSimplePanel->hide();
}

void GeneratorPage::UnlockForConfiguredDevice() {
    c_.GeneratorLMDSimplePanel->setEnabled(true);
    c_.DacLMDSimplePanel->setEnabled(true);
}

bool GeneratorPage::EntriesConfirmed() const {
    // A single unconfirmed entry in either panel is enough for false.
    for (const TZ210DacChannelFrame* panel : c_.DacFrames)
        for (const QLineEdit* edit : panel->ParameterEdits())
            if (IsEntryUnconfirmed(edit)) return false;
    return true;
}

uint32_t GeneratorPage::CheckedDacStreams() const {
    uint32_t streams = 0;
    // The streams of checked channels are OR-ed together: both checked gives Z210_STREAM_DAC1 |
    // Z210_STREAM_DAC2, none gives 0.
    if (c_.DacFrames[0]->ChannelNumberLMDCheckBox->isChecked()) streams |= Z210_STREAM_DAC1;
    if (c_.DacFrames[1]->ChannelNumberLMDCheckBox->isChecked()) streams |= Z210_STREAM_DAC2;
    return streams;
}

}  // namespace z210

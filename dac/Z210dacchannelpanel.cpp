/*
 * Builds the fixed layout of one DAC channel panel in its constructor: an enable check box, a
 * signal-type box and two parameter groups placed at the same spot. The helpers give every label,
 * edit and group its shared font, colour and tool tip. Each input control carries the channel
 * index in its "tag" property, so code reading that property can tell which channel a control
 * belongs to.
 */
#include "Z210dacchannelpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "form_building.h"

namespace z210 {

namespace {

// A black 17-point Arial label, named and placed through Named. The text is read as UTF-8 so the
// Cyrillic captions come through intact.
QLabel* Label(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* label = Named(new QLabel(QString::fromUtf8(text), parent), name, geometry);
    label->setFont(FontOf("Arial", 17));
    label->setStyleSheet(QStringLiteral("color: black;"));
    return label;
}

// Every edit starts with the text "CCCCCC", centred. The tool tip says input ends with Enter.
QLineEdit* ParameterEdit(QWidget* parent, const char* name, QRect geometry) {
    auto* edit = Named(new QLineEdit(QStringLiteral("CCCCCC"), parent), name, geometry);
    edit->setFont(FontOf("Courier New", 20, true));
    edit->setAlignment(Qt::AlignCenter);
    edit->setToolTip(QStringLiteral("Для завершения ввода нажмите 'ENTER'"));
    return edit;
}

// Both groups share position and width and differ only in height. 110 fits the three sine rows,
// whose edits end at 78 + 27 = 105. 63 fits the single constant row, which ends at 24 + 27 = 51.
QGroupBox* ParametersGroup(QWidget* parent, const char* name, int height) {
    auto* group = Named(new QGroupBox(QStringLiteral("Параметры сигнала"), parent), name, QRect(2, 38, 289, height));
    group->setFont(FontOf("Arial", 18));
    group->setStyleSheet(QStringLiteral("QGroupBox { color: purple; }"));
    return group;
}

}  // namespace

TZ210DacChannelFrame::TZ210DacChannelFrame(QWidget* owner, uint16_t channelIndex)
    : QFrame(owner), ChannelIndex(channelIndex) {
    // The frame is 307x206, while the raised panel inside it is 297x185 at (1, 1), which leaves a
    // margin to the right and below.
    resize(kFrameWidth, kFrameHeight);
    Z210DacChannelLMDSimplePanel =
        Named(new QFrame(this), "Z210DacChannelLMDSimplePanel", QRect(1, 1, 297, 185));
    Z210DacChannelLMDSimplePanel->setFrameShape(QFrame::Panel);
    Z210DacChannelLMDSimplePanel->setFrameShadow(QFrame::Raised);
    Z210DacChannelLMDSimplePanel->setFont(FontOf("Arial", 18));
    QWidget* panel = Z210DacChannelLMDSimplePanel;

    ChannelNumberLMDCheckBox = Named(new QCheckBox(panel), "ChannelNumberLMDCheckBox", QRect(111, 5, 100, 24));
    // The caption is 1-based: index 0 reads "Канал 1".
    ChannelNumberLMDCheckBox->setText(QStringLiteral("Канал ") + QString::number(channelIndex + 1));

    SignalTypeLMDSimplePanel = Named(new QFrame(panel), "SignalTypeLMDSimplePanel", QRect(2, 33, 293, 150));
    QWidget* type = SignalTypeLMDSimplePanel;
    SignalTypeLabLMDLabel = Label(type, "SignalTypeLabLMDLabel", "Тип сигнала", QRect(6, 8, 110, 24));
    SignalTypeLMDComboBox = Named(new QComboBox(type), "SignalTypeLMDComboBox", QRect(120, 5, 168, 28));
    // Item order matters: index 0 must stay the constant signal and index 1 the sine, as
    // kConstantSignal and kSineSignal expect.
    SignalTypeLMDComboBox->addItems({QStringLiteral(" Постоянный"), QStringLiteral(" Синусоидальный")});
    SignalTypeLMDComboBox->setMaxVisibleItems(6);

    // Both groups sit at (2, 38); only the one of the signal type is shown.
    SinusParsLMDGroupBox = ParametersGroup(panel, "SinusParsLMDGroupBox", 110);
    QWidget* sine = SinusParsLMDGroupBox;
    SinusAmplitudeLabLMDLabel = Label(sine, "SinusAmplitudeLabLMDLabel", "Напряжение, В:", QRect(6, 24, 170, 24));
    SinusFrequencyLabLMDLabel = Label(sine, "SinusFrequencyLabLMDLabel", "Частота, кГц:", QRect(6, 52, 170, 24));
    SinusOffsetLabLMDLabel = Label(sine, "SinusOffsetLabLMDLabel", "Смещение, В:", QRect(6, 80, 170, 24));
    SinusAmplitudeLMDEdit = ParameterEdit(sine, "SinusAmplitudeLMDEdit", QRect(178, 22, 107, 27));
    SinusFrequencyLMDEdit = ParameterEdit(sine, "SinusFrequencyLMDEdit", QRect(178, 50, 107, 27));
    SinusOffsetLMDEdit = ParameterEdit(sine, "SinusOffsetLMDEdit", QRect(178, 78, 107, 27));

    ConstParsLMDGroupBox = ParametersGroup(panel, "ConstParsLMDGroupBox", 63);
    ConstAmplitudeLabLMDLabel =
        Label(ConstParsLMDGroupBox, "ConstAmplitudeLabLMDLabel", "Напряжение, В:", QRect(6, 26, 170, 24));
    ConstAmplitudeLMDEdit = ParameterEdit(ConstParsLMDGroupBox, "ConstAmplitudeLMDEdit", QRect(178, 24, 107, 27));
    // Only the constant group stays visible, which matches item 0, the one the combo box selects
    // after its items are added.
    SinusParsLMDGroupBox->hide();

    // Labels and group boxes get no tag; only the controls a user changes do.
    for (QWidget* control : std::initializer_list<QWidget*>{ChannelNumberLMDCheckBox, SignalTypeLMDComboBox,
                                                            SinusAmplitudeLMDEdit, SinusFrequencyLMDEdit,
                                                            SinusOffsetLMDEdit, ConstAmplitudeLMDEdit})
        control->setProperty("tag", channelIndex);
}

}  // namespace z210

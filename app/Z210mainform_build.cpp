// TMainForm's construction: the controls of the form, the channel panels, the fixed texts, the
// averaging list, the window size rules and the hiding of what this build does not use.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "Z210mainform.h"
#include "adc/rules/adc_item_texts.h"
#include "application_hints.h"
#include "calibration_table.h"
#include "form_building.h"
#include "settings_path.h"

namespace z210 {

namespace {

QFrame* Panel(QWidget* parent, const char* name, QRect geometry) {
    auto* panel = Named(new QFrame(parent), name, geometry);
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* title, QRect geometry) {
    return Named(new QGroupBox(QString::fromUtf8(title), parent), name, geometry);
}

QLabel* Label(QWidget* parent, const char* name, const char* text, QRect geometry) {
    return Named(new QLabel(QString::fromUtf8(text), parent), name, geometry);
}

template <class Items>
QComboBox* List(QWidget* parent, const char* name, QRect geometry, const Items& items, const char* hint = nullptr) {
    auto* list = Named(new QComboBox(parent), name, geometry);
    for (const char* item : items) list->addItem(QString::fromUtf8(item));
    if (hint) list->setToolTip(QString::fromUtf8(hint));
    return list;
}

LedWidget* Led(QWidget* parent, const char* name, QRect geometry, const char* hint = nullptr) {
    auto* led = Named(new LedWidget(parent), name, geometry);
    if (hint) led->setToolTip(QString::fromUtf8(hint));
    return led;
}

}  // namespace

TMainForm::TMainForm(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("MainForm"));
    SettingsPath = settings::SettingsFilePath(QCoreApplication::applicationDirPath());
    InstallApplicationHints();
    resize(kFormWidth, kFormHeight);
    BuildDeviceBand();
    MainLMDSimplePanel = Panel(this, "MainLMDSimplePanel", QRect(0, 74, kFormWidth, kFormHeight - 74));
    MainLMDPageControl = Named(new QTabWidget(MainLMDSimplePanel), "MainLMDPageControl",
                               QRect(2, 2, kFormWidth - 4, kFormHeight - 78));
    BuildMultimeterPage();
    BuildGeneratorPage();
    BuildHiddenPages();
    BuildPopupMenu();

    // Fixed texts and the window's shared state.
    CaptionTemplateText = QStringLiteral("Z210_Metr (версия ?.?) | Преобразователь: ??? ...");
    ModuleStatusLed->setToolTip(QStringLiteral("Статус модуля -> ???"));
    GeneratorStatusLed->setToolTip(QStringLiteral("Статус генератора -> ???"));
    MultimeterStatusLed->setToolTip(QStringLiteral("Статус мультиметра -> ???"));
    RunPages = {MultimeterLMDTabSheet, DacsLMDTabSheet};

    UiBusy = true;
    ComputationModeLabLMDLabel->setText(QStringLiteral("---"));
    AmplitudeTypeLabLMDLabel->setText(QStringLiteral("---"));
    AdcRateLMDEdit->setText(QStringLiteral("------"));
    KadrRateLMDLabel->setText(QStringLiteral("------"));
    AcquisitionTimeLMDLabel->setText(QStringLiteral("----"));

    const QColor buttonFace = palette().color(QPalette::Button);
    AdcFlashLed->SetColors(QColor(0, 128, 0), buttonFace);
    DacFlashLed->SetColors(QColor(0, 128, 128), buttonFace);
    AdcFlashLed->SetValue(false);
    DacFlashLed->SetValue(false);

    AverageDividerLMDComboBox->clear();
    AverageDividerLMDComboBox->addItem(QStringLiteral(" Откл."));
    for (int n = 2; n <= 128; ++n) AverageDividerLMDComboBox->addItem(QStringLiteral("    ") + QString::number(n));
    AverageDividerLMDComboBox->setMaxVisibleItems(16);

    InputConnectionModeLMDComboBox->setCurrentIndex(-1);
    AllChannelsLMDCheckBox->setCheckState(Qt::Unchecked);
    AllInputRangeLMDComboBox->setCurrentIndex(-1);
    AllParTypeLMDComboBox->setCurrentIndex(-1);

    CreateChannelPanels();
    MainLMDPageControl->setCurrentIndex(0);
    UiBusy = false;

    ApplySizeRules();
    HideUnusedControls();
    MultimeterControls multimeter;
    multimeter.AllChannelsLMDCheckBox = AllChannelsLMDCheckBox;
    multimeter.InputConnectionModeLMDComboBox = InputConnectionModeLMDComboBox;
    multimeter.AllInputRangeLMDComboBox = AllInputRangeLMDComboBox;
    multimeter.AllParTypeLMDComboBox = AllParTypeLMDComboBox;
    multimeter.AdcRateLMDEdit = AdcRateLMDEdit;
    multimeter.KadrRateLMDLabel = KadrRateLMDLabel;
    multimeter.AverageDividerLabLMDLabel = findChild<QLabel*>(QStringLiteral("AverageDividerLabLMDLabel"));
    multimeter.AverageDividerLMDComboBox = AverageDividerLMDComboBox;
    multimeter.ComputationModeLabLMDLabel = ComputationModeLabLMDLabel;
    multimeter.AmplitudeTypeLabLMDLabel = AmplitudeTypeLabLMDLabel;
    multimeter.AdcGroupParsLMDGroupBox = AdcGroupParsLMDGroupBox;
    multimeter.AdcIndividualParsLMDGroupBox = AdcIndividualParsLMDGroupBox;
    multimeter.AdcFrames = AdcFrames;
    multimeter.StartMultimeterLMDSpeedButton = StartMultimeterLMDSpeedButton;
    multimeter.AdcFlagLMDCheckBox = AdcFlagLMDCheckBox;
    multimeter.AdcFlashLed = AdcFlashLed;
    multimeter.AcquisitionTimeLMDLabel = AcquisitionTimeLMDLabel;
    Multimeter = std::make_unique<MultimeterPage>(*this, multimeter);
    Saving = std::make_unique<settings::SettingsSaving>(*this, AutoSaveSettingsLMDCheckBox, SaveSettingsButton);
    Generator = std::make_unique<GeneratorPage>(
        *this, GeneratorControls{DacFlagLMDCheckBox, DacRateLMDSimplePanel, DacRateLMDLabel, DacFrames});
    ConnectHandlers();
    UpdateStartButton();
    ApplyHintTimeout(this);
    qApp->installEventFilter(this);
    AdcIndividualParsLMDScrollBox->viewport()->installEventFilter(this);
    ShowState = 1;
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
    // The run threads end while the window is still whole: their waits process events.
    threads_->StopThreads();
    threads_.reset();
}

void TMainForm::BuildDeviceBand() {
    ModuleDetectionLMDGroupBox = Group(this, "ModuleDetectionLMDGroupBox", "", QRect(0, 0, kFormWidth, 72));
    QWidget* band = ModuleDetectionLMDGroupBox;
    FindDeviceLMDButton = Named(new QPushButton(QStringLiteral("Обнаружить"), band), "FindDeviceLMDButton", QRect(8, 16, 130, 44));

    SelectedModuleLMDSimplePanel = Panel(band, "SelectedModuleLMDSimplePanel", QRect(146, 10, 600, 56));
    QWidget* module = SelectedModuleLMDSimplePanel;
    ModuleStatusLed = Led(module, "ModuleStatusLed", QRect(8, 16, 24, 24));
    ModulesComboBox = List(module, "ModulesComboBox", QRect(40, 13, 420, 30), std::array<const char*, 0>{});
    ModulesComboBox->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { min-height: 26px; }"));
    Bevel3 = Named(new QFrame(module), "Bevel3", QRect(470, 4, 2, 48));
    Bevel3->setFrameShape(QFrame::VLine);
    GeneratorStatusLed = Led(module, "GeneratorStatusLed", QRect(484, 16, 24, 24), "Статус генератора");
    MultimeterStatusLed = Led(module, "MultimeterStatusLed", QRect(516, 16, 24, 24), "Статус вольтметра");

    StartMultimeterLMDSimplePanel = Panel(band, "StartMultimeterLMDSimplePanel", QRect(754, 10, 290, 56));
    QWidget* start = StartMultimeterLMDSimplePanel;
    StartMultimeterLMDSpeedButton =
        Named(new QPushButton(QStringLiteral("С   Т   А   Р   Т"), start), "StartMultimeterLMDSpeedButton", QRect(6, 6, 180, 44));
    StartMultimeterLMDSpeedButton->setCheckable(true);
    AdcFlashLed = Led(start, "AdcFlashLed", QRect(194, 9, 16, 16), "Сигнал жизни АЦП");
    DacFlashLed = Led(start, "DacFlashLed", QRect(194, 31, 16, 16), "Сигнал жизни ЦАП");
    AdcFlagLMDCheckBox = Named(new QCheckBox(QStringLiteral("АЦП"), start), "AdcFlagLMDCheckBox", QRect(216, 6, 70, 20));
    DacFlagLMDCheckBox = Named(new QCheckBox(QStringLiteral("ЦАП"), start), "DacFlagLMDCheckBox", QRect(216, 30, 70, 20));

    SaveIniSettingLMDGroupBox = Group(band, "SaveIniSettingLMDGroupBox", "Настройки", QRect(1052, 2, 190, 66));
    AutoSaveSettingsLMDCheckBox = Named(new QCheckBox(QStringLiteral("     Авто Сохранение"), SaveIniSettingLMDGroupBox),
                                        "AutoSaveSettingsLMDCheckBox", QRect(6, 18, 180, 20));
    SaveSettingsButton =
        Named(new QPushButton(QStringLiteral("Сохранить"), SaveIniSettingLMDGroupBox), "SaveSettingsButton", QRect(6, 40, 100, 22));
}

void TMainForm::BuildMultimeterPage() {
    MultimeterLMDTabSheet = Named(new QWidget, "MultimeterLMDTabSheet", QRect());
    MainLMDPageControl->addTab(MultimeterLMDTabSheet, QStringLiteral("Мультиметр"));
    MultimeterLMDSimplePanel = Panel(MultimeterLMDTabSheet, "MultimeterLMDSimplePanel", QRect(2, 2, 1196, 790));
    AdcStreamLMDSimplePanel = Panel(MultimeterLMDSimplePanel, "AdcStreamLMDSimplePanel", QRect(0, 0, 1196, 706));

    AdcGroupParsLMDGroupBox =
        Group(AdcStreamLMDSimplePanel, "AdcGroupParsLMDGroupBox", "Общие параметры", QRect(2, 0, 1192, 100));
    QWidget* common = AdcGroupParsLMDGroupBox;
    AdcChannelsCommonLMDSimplePanel = Panel(common, "AdcChannelsCommonLMDSimplePanel", QRect(6, 18, 520, 76));
    QWidget* channels = AdcChannelsCommonLMDSimplePanel;
    AllChannelsLMDCheckBox = Named(new QCheckBox(QStringLiteral("Все каналы"), channels), "AllChannelsLMDCheckBox", QRect(8, 8, 130, 24));
    AllChannelsLMDCheckBox->setTristate(true);
    InputConnectionModeLMDComboBox = List(channels, "InputConnectionModeLMDComboBox", QRect(8, 40, 190, 28),
                                          std::array{"   С общей землей", "Дифференциальное"}, "Режим работы");
    AllInputRangeLMDComboBox = List(channels, "AllInputRangeLMDComboBox", QRect(206, 40, 90, 28),
                                    RangeItems(true), "Предел измерений");
    AllParTypeLMDComboBox = List(channels, "AllParTypeLMDComboBox", QRect(304, 40, 100, 28),
                                 kParameterTypeItems, "Режим измерений");

    AdcRateLMDSimplePanel = Panel(common, "AdcRateLMDSimplePanel", QRect(532, 18, 260, 76));
    Label(AdcRateLMDSimplePanel, "AdcRateLabLMDLabel", "Частота преобразо- ваний АЦП, кГц", QRect(6, 4, 130, 36))
        ->setWordWrap(true);
    AdcRateLMDEdit = Named(new QLineEdit(AdcRateLMDSimplePanel), "AdcRateLMDEdit", QRect(140, 8, 110, 28));
    AdcRateLMDEdit->setToolTip(QStringLiteral("Для завершения ввода нажмите 'ENTER'"));
    Label(AdcRateLMDSimplePanel, "KadrRateLabLMDLabel", "Частота кадра, кГц", QRect(6, 46, 130, 24));
    KadrRateLMDLabel = Label(AdcRateLMDSimplePanel, "KadrRateLMDLabel", "", QRect(140, 46, 110, 24));

    AverageDividerLMDSimplePanel = Panel(common, "AverageDividerLMDSimplePanel", QRect(798, 18, 120, 76));
    Label(AverageDividerLMDSimplePanel, "AverageDividerLabLMDLabel", "Усред- нение", QRect(6, 4, 100, 36))->setWordWrap(true);
    AverageDividerLMDComboBox =
        Named(new QComboBox(AverageDividerLMDSimplePanel), "AverageDividerLMDComboBox", QRect(6, 42, 100, 28));

    AcquisitionTimeLMDSimplePanel = Panel(common, "AcquisitionTimeLMDSimplePanel", QRect(924, 18, 120, 76));
    AcquisitionTimeLMDLabel = Label(AcquisitionTimeLMDSimplePanel, "AcquisitionTimeLMDLabel", "", QRect(6, 26, 100, 24));
    ComputationInfoLMDSimplePanel = Panel(common, "ComputationInfoLMDSimplePanel", QRect(1050, 18, 136, 76));
    ComputationModeLabLMDLabel = Label(ComputationInfoLMDSimplePanel, "ComputationModeLabLMDLabel", "", QRect(6, 8, 120, 24));
    ComputationModeLabLMDLabel->setToolTip(QStringLiteral("Метод расчёта измеряемых величин"));
    AmplitudeTypeLabLMDLabel = Label(ComputationInfoLMDSimplePanel, "AmplitudeTypeLabLMDLabel", "", QRect(6, 42, 120, 24));
    AmplitudeTypeLabLMDLabel->setToolTip(QStringLiteral("Тип амплитуды"));

    AdcIndividualParsLMDGroupBox = Group(AdcStreamLMDSimplePanel, "AdcIndividualParsLMDGroupBox",
                                         "Индивидуальные параметры", QRect(2, 102, 1192, 600));
    AdcIndividualParsLMDScrollBox =
        Named(new QScrollArea(AdcIndividualParsLMDGroupBox), "AdcIndividualParsLMDScrollBox", QRect(4, 20, 1184, 576));
    AdcIndividualParsLMDScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdcIndividualParsLMDScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    AdcIndividualParsLMDSimplePanel = Named(new QFrame, "AdcIndividualParsLMDSimplePanel", QRect(0, 0, 1184, 578));
    AdcIndividualParsLMDSimplePanel->setMinimumSize(1184, 578);
    AdcIndividualParsLMDScrollBox->setWidget(AdcIndividualParsLMDSimplePanel);

    MultimeterEquipmentLMDSimplePanel =
        Panel(MultimeterLMDSimplePanel, "MultimeterEquipmentLMDSimplePanel", QRect(0, 708, 1196, 80));
    Group(MultimeterEquipmentLMDSimplePanel, "Generator3407LMDGroupBox", "Генератор 3407", QRect(4, 4, 590, 72));
    Group(MultimeterEquipmentLMDSimplePanel, "Multimeter34465ALMDGroupBox", "Мультиметр 34465A", QRect(600, 4, 590, 72));
}

void TMainForm::BuildGeneratorPage() {
    DacsLMDTabSheet = Named(new QWidget, "DacsLMDTabSheet", QRect());
    MainLMDPageControl->addTab(DacsLMDTabSheet, QStringLiteral("Генератор"));
    GeneratorLMDSimplePanel = Panel(DacsLMDTabSheet, "GeneratorLMDSimplePanel", QRect(196, 200, 804, 290));
    // The two channel panels (596 pixels side by side) with the DAC frequency to their right.
    DacLMDSimplePanel = Panel(GeneratorLMDSimplePanel, "DacLMDSimplePanel", QRect(8, 8, 788, 196));
    DacRateLMDSimplePanel = Panel(DacLMDSimplePanel, "DacRateLMDSimplePanel", QRect(597, 2, 184, 78));
    Label(DacRateLMDSimplePanel, "DacRateLabLMDLabel", "Частота ЦАП, кГц:", QRect(6, 6, 172, 24))
        ->setFont(FontOf("Arial", 17));
    DacRateLMDLabel = Label(DacRateLMDSimplePanel, "DacRateLMDLabel", "", QRect(24, 36, 136, 32));
    DacRateLMDLabel->setFont(FontOf("Courier New", 20, true));
    DacRateLMDLabel->setAlignment(Qt::AlignCenter);
    DacRateLMDLabel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    GeneratorEquipmentLMDSimplePanel =
        Panel(GeneratorLMDSimplePanel, "GeneratorEquipmentLMDSimplePanel", QRect(8, 210, 788, 72));
    Group(GeneratorEquipmentLMDSimplePanel, "GeneratorMultimeter34465ALMDGroupBox", "Мультиметр 34465A",
          QRect(4, 4, 780, 64));
}

void TMainForm::BuildHiddenPages() {
    CorrectionFactorsLMDTabSheet = Named(new QWidget, "CorrectionFactorsLMDTabSheet", QRect());
    MainLMDPageControl->addTab(CorrectionFactorsLMDTabSheet, QStringLiteral("Коэффициенты"));
    auto* adcGroup = Group(CorrectionFactorsLMDTabSheet, "AdcCorrectionCoefsLMDGroupBox",
                           "Корректировочные коэффициенты АЦП", QRect(8, 8, 560, 260));
    AdcCorrectionCoefsStringGrid =
        Named(new QTableWidget(7, 3, adcGroup), "AdcCorrectionCoefsStringGrid", QRect(8, 24, 544, 228));
    auto* dacGroup = Group(CorrectionFactorsLMDTabSheet, "DacCorrectionCoefsLMDGroupBox",
                           "Корректировочные коэффициенты ЦАП", QRect(580, 8, 560, 140));
    DacCorrectionCoefsStringGrid =
        Named(new QTableWidget(3, 3, dacGroup), "DacCorrectionCoefsStringGrid", QRect(8, 24, 544, 108));
    int top = 280;
    for (const char* caption : {"Сохранить таблицу в заводском ППЗУ", "Обновить таблицу из заводского ППЗУ",
                                "Сохранить таблицу в пользов. ППЗУ", "Обновить таблицу из пользов. ППЗУ",
                                "Сбросить таблицы  в пользов. файле"}) {
        auto* button = new QPushButton(QString::fromUtf8(caption), CorrectionFactorsLMDTabSheet);
        button->setGeometry(8, top, 320, 32);
        top += 40;
    }
    VerificationLMDTabSheet = Named(new QWidget, "VerificationLMDTabSheet", QRect());
    MainLMDPageControl->addTab(VerificationLMDTabSheet, QStringLiteral("Поверка"));
    StartVerificationLMDButton = Named(new QPushButton(QStringLiteral("Старт  поверки"), VerificationLMDTabSheet),
                                       "StartVerificationLMDButton", QRect(8, 8, 180, 40));
    VerificationLMDMemo = Named(new QTextEdit(VerificationLMDTabSheet), "VerificationLMDMemo", QRect(8, 56, 900, 600));
}

void TMainForm::BuildPopupMenu() {
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    const auto item = [this](const char* text, const char* shortcut) {
        QAction* action = PopupMenu->addAction(QString::fromUtf8(text));
        action->setShortcut(QKeySequence(QLatin1String(shortcut)));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    PopupMenu->setDefaultAction(item("Перезагрузка Изделия", "Ctrl+R"));
    PopupMenu->addSeparator();
    SaveDefaultSettings = item("Сохранение штатных настроек", "Ctrl+D");
    SaveCurrentSettings = item("Сохранение текущих настроек", "Ctrl+S");
    PopupMenu->addSeparator();
    item("О программе ...", "Ctrl+A");
    PopupMenu->addSeparator();
    ApplicationExitItem = item("Выход", "Ctrl+Q");
    ApplicationExitItem->setToolTip(QStringLiteral("Спокойный выход из программы"));
    ApplicationExitItem->setStatusTip(QStringLiteral("Спокойный выход из программы"));
    // The menu pops up on the window, the "Все каналы" box, the DAC coefficient grid and the
    // verification text.
    for (QWidget* owner : std::initializer_list<QWidget*>{this, AllChannelsLMDCheckBox, DacCorrectionCoefsStringGrid,
                                                          VerificationLMDMemo}) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, PopupMenu,
                [this, owner](const QPoint& at) {
                    if (PopupAutoShow) PopupMenu->popup(owner->mapToGlobal(at));
                });
    }
}

void TMainForm::CreateChannelPanels() {
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 16; ++r) {
            const int i = c * 16 + r;
            auto* panel = new TZ210AdcChannelFrame(AdcIndividualParsLMDSimplePanel, static_cast<uint16_t>(i));
            AdcFrames[static_cast<size_t>(i)] = panel;
            panel->setObjectName(QStringLiteral("Z210AdcChannel%1Frame").arg(i));
            const QRect inner = panel->Z210AdcChannelLMDSimplePanel->geometry();
            panel->resize(inner.left() + inner.width(), inner.top() + inner.height());
            panel->move(panel->width() * c + 1, panel->height() * r + 2);
            panel->DisableWholePanel();
            ResetAdcChannelPanel(i);
            panel->show();
        }
    }
    for (int j = 0; j < 2; ++j) {
        auto* panel = new TZ210DacChannelFrame(DacLMDSimplePanel, static_cast<uint16_t>(j));
        DacFrames[static_cast<size_t>(j)] = panel;
        panel->setObjectName(QStringLiteral("U210DacChannel%1Frame").arg(j));
        const QRect inner = panel->Z210DacChannelLMDSimplePanel->geometry();
        panel->resize(inner.left() + inner.width(), inner.top() + inner.height());
        panel->move((panel->width() - 1) * j + 1, 1);
        panel->lower();
    }
}

void TMainForm::ResetAdcChannelPanel(int index) { AdcFrames.at(static_cast<size_t>(index))->Reset(); }

void TMainForm::SetControlsEnabled(QWidget* container, bool enabled) {
    container->setEnabled(enabled);
    if (enabled && container == AdcIndividualParsLMDSimplePanel) return;
    // Only the window's own controls: a page control's pages and a scroll box's content, never
    // the parts Qt builds them from (tab bar, page stack, viewport, scroll bars).
    if (auto* pages = qobject_cast<QTabWidget*>(container)) {
        for (int i = 0; i < pages->count(); ++i) SetControlsEnabled(pages->widget(i), enabled);
        return;
    }
    if (auto* scroll = qobject_cast<QScrollArea*>(container)) {
        if (scroll->widget()) SetControlsEnabled(scroll->widget(), enabled);
        return;
    }
    for (QObject* child : container->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !control->isWindow() && !control->objectName().startsWith(QLatin1String("qt_")))
            SetControlsEnabled(control, enabled);
    }
}

void TMainForm::ApplySizeRules() {
    const QStyle* s = style();
    const int frameWidth = s->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int captionHeight = s->pixelMetric(QStyle::PM_TitleBarHeight);
    const int f = 2 * frameWidth;
    const int equipmentHeight = MultimeterEquipmentLMDSimplePanel->height();

    // The part of the module panel right of Bevel3 (the generator and multimeter LEDs) is cut off.
    const int d = SelectedModuleLMDSimplePanel->width() - Bevel3->x();
    SelectedModuleLMDSimplePanel->resize(SelectedModuleLMDSimplePanel->width() - d, SelectedModuleLMDSimplePanel->height());
    StartMultimeterLMDSimplePanel->move(StartMultimeterLMDSimplePanel->pos() - QPoint(d, 0));
    SaveIniSettingLMDGroupBox->move(SaveIniSettingLMDGroupBox->pos() - QPoint(d, 0));

    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect workArea = screen->availableGeometry();
    const int height = std::min(kFormHeight - equipmentHeight, workArea.height() - captionHeight - 2 * frameWidth);
    const int pageWidth = MainLMDPageControl->width() - 4;
    int width = kFormWidth;
    if (pageWidth - 20 < MultimeterLMDSimplePanel->width()) width = std::min(kFormWidth + 20, workArea.width() - f);
    MainLMDSimplePanel->resize(width, height - MainLMDSimplePanel->y());
    MainLMDPageControl->resize(width - 4, MainLMDSimplePanel->height() - 4);
    ModuleDetectionLMDGroupBox->resize(width, ModuleDetectionLMDGroupBox->height());

    // The multimeter panel loses its equipment panel and is centred on its page.
    const int tabBarHeight = MainLMDPageControl->tabBar()->sizeHint().height();
    const QSize page(MainLMDPageControl->width() - 4, MainLMDPageControl->height() - tabBarHeight - 4);
    MultimeterLMDSimplePanel->resize(MultimeterLMDSimplePanel->width(), MultimeterLMDSimplePanel->height() - equipmentHeight);
    if (page.height() < MultimeterLMDSimplePanel->height())
        MultimeterLMDSimplePanel->resize(MultimeterLMDSimplePanel->width(), page.height() - 10);
    MultimeterLMDSimplePanel->move((page.width() - MultimeterLMDSimplePanel->width()) / 2,
                                   (page.height() - MultimeterLMDSimplePanel->height()) / 2 + 1);
    const int generatorEquipment = GeneratorEquipmentLMDSimplePanel->height();
    GeneratorLMDSimplePanel->resize(GeneratorLMDSimplePanel->width(), GeneratorLMDSimplePanel->height() - generatorEquipment);
    GeneratorLMDSimplePanel->move(GeneratorLMDSimplePanel->pos() + QPoint(0, generatorEquipment / 2));

    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(width, height);

    // A vertical scroll bar in the channel area widens the panel (and the window when needed).
    const int scrollBar = s->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (AdcIndividualParsLMDSimplePanel->minimumHeight() > AdcIndividualParsLMDScrollBox->height()) {
        if (width < MultimeterLMDSimplePanel->width() + f + scrollBar + 10) {
            width = std::min(kFormWidth + f + scrollBar - d, workArea.width() - f);
            setFixedSize(width, height);
            MainLMDSimplePanel->resize(width, MainLMDSimplePanel->height());
            MainLMDPageControl->resize(width - 4, MainLMDPageControl->height());
            ModuleDetectionLMDGroupBox->resize(width, ModuleDetectionLMDGroupBox->height());
        }
        for (QWidget* widened : std::initializer_list<QWidget*>{MultimeterLMDSimplePanel, AdcStreamLMDSimplePanel,
                                                                AdcIndividualParsLMDGroupBox,
                                                                AdcIndividualParsLMDScrollBox})
            widened->resize(widened->width() + scrollBar, widened->height());
        MultimeterLMDSimplePanel->move((MainLMDPageControl->width() - 4 - MultimeterLMDSimplePanel->width()) / 2,
                                       MultimeterLMDSimplePanel->y());
        AdcIndividualParsLMDScrollBox->verticalScrollBar()->setRange(0, AdcIndividualParsLMDSimplePanel->minimumHeight());
    }
}

void TMainForm::HideUnusedControls() {
    for (QWidget* hidden : std::initializer_list<QWidget*>{Bevel3, GeneratorStatusLed, MultimeterStatusLed,
                                                           AcquisitionTimeLMDSimplePanel, ComputationInfoLMDSimplePanel,
                                                           MultimeterEquipmentLMDSimplePanel,
                                                           GeneratorEquipmentLMDSimplePanel})
        hidden->hide();
    const int shift = (AcquisitionTimeLMDSimplePanel->width() + ComputationInfoLMDSimplePanel->width()) / 2;
    for (QWidget* moved : std::initializer_list<QWidget*>{AdcChannelsCommonLMDSimplePanel, AdcRateLMDSimplePanel,
                                                          AverageDividerLMDSimplePanel})
        moved->move(moved->pos() + QPoint(shift, 0));
    MainLMDPageControl->setTabVisible(2, false);
    MainLMDPageControl->setTabVisible(3, false);
}

}  // namespace z210

// TMainForm's construction: the device band, the tab control with the pages (each builds its own
// controls), the hidden pages, the popup menu, the window size rules and the hiding of what this
// build does not use.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include "Z210mainform.h"
#include "led_widget.h"
#include "application_hints.h"
#include "form_building.h"
#include "settings_place.h"

namespace z210 {

TMainForm::TMainForm(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("MainForm"));
    settingsPath_ = MetrSettingsFilePath(settings::FolderCreation::Create);
    InstallApplicationHints();
    resize(kFormWidth, kFormHeight);
    BuildDeviceBand();
    MainLMDSimplePanel = Panel(this, "MainLMDSimplePanel", QRect(0, 74, kFormWidth, kFormHeight - 74));
    MainLMDPageControl = Named(new QTabWidget(MainLMDSimplePanel), "MainLMDPageControl",
                               QRect(2, 2, kFormWidth - 4, kFormHeight - 78));
    {
        // `busy_` is held until the closing brace, that is, across building the pages, the hidden
        // pages, the menu and the LED setup.
        const BusyGuard busy(busy_);
        // The coordinator comes first because every page is given `*run_`; it takes controls from
        // the device band, so `BuildDeviceBand` must already have run.
        run_ = std::make_unique<RunCoordinator>(
            *this, RunCoordinator::Controls{AdcFlagLMDCheckBox, DacFlagLMDCheckBox, StartMultimeterLMDSpeedButton, DacFlashLed},
            calibration_);
        multimeter_ = std::make_unique<MultimeterPage>(
            *this, *run_, MainLMDPageControl,
            MultimeterRunControls{StartMultimeterLMDSpeedButton, AdcFlagLMDCheckBox, AdcFlashLed});
        generator_ = std::make_unique<GeneratorPage>(*this, *run_, MainLMDPageControl, DacFlagLMDCheckBox);
        // The plots page is created without a parent and added as a tab here. `Page::Plots` is 2,
        // so it must come after the multimeter and generator pages.
        plots_ = std::make_unique<plots::PlotsPage>();
        plots_->setObjectName(QStringLiteral("PlotsLMDTabSheet"));
        MainLMDPageControl->addTab(plots_.get(), QStringLiteral("Графики"));
        // The coordinator is given the pages only once all three exist.
        run_->AttachPages(*multimeter_, *generator_, *plots_);
        // The hidden pages follow «Графики», so their tabs take indices 3 and 4, which
        // `Page::CorrectionFactors`, `Page::Verification` and `HideUnusedControls` rely on.
        BuildHiddenPages();
        // The menu is attached to the multimeter's "Все каналы" box and to the grid and text built
        // by `BuildHiddenPages`, so it must follow both.
        BuildPopupMenu();

        captionTemplate_ = QStringLiteral("Z210_Metr (версия ?.?) | Преобразователь: ??? ...");
        ModuleStatusLed->setToolTip(QStringLiteral("Статус модуля -> ???"));
        GeneratorStatusLed->setToolTip(QStringLiteral("Статус генератора -> ???"));
        MultimeterStatusLed->setToolTip(QStringLiteral("Статус мультиметра -> ???"));
        const QColor buttonFace = palette().color(QPalette::Button);
        // Each LED is lit in its colour and dark in the button face colour; both start dark.
        AdcFlashLed->SetColors(QColor(0, 128, 0), buttonFace);
        DacFlashLed->SetColors(QColor(0, 128, 128), buttonFace);
        AdcFlashLed->SetValue(false);
        DacFlashLed->SetValue(false);
        MainLMDPageControl->setCurrentIndex(static_cast<int>(Page::Multimeter));
    }
    // The size rules need the pages built, since they read the multimeter's panel sizes, and they
    // run outside the busy guard.
    ApplySizeRules();
    HideUnusedControls();
    saving_ = std::make_unique<settings::SettingsSaving>(*this, AutoSaveSettingsLMDCheckBox, SaveSettingsButton);
    // Thread control is attached last among the run pieces; the destructor detaches it again.
    run_->AttachThreads(MakeThreadControl());
    ConnectHandlers();
    UpdateStartButton();
    ApplyHintTimeout(this);
    // This is an application-wide filter, so `eventFilter` sees events for every object, including
    // Escape before any control.
    qApp->installEventFilter(this);
    // Only now is construction complete; `ShowState` moves on from `Built` when the window is
    // shown and first resized.
    showState_ = ShowState::Built;
}

TMainForm::~TMainForm() {
    // Removing the filter first keeps events from reaching the window while it is being torn down.
    qApp->removeEventFilter(this);
    // The run threads end while the window and its pages are still whole: their waits process
    // events.
    run_->StopThreads();
    // After this body the members go in reverse declaration order: saving, generator, multimeter,
    // plots, then the coordinator. So plots outlives the multimeter page, as its queued feed calls
    // need.
    run_->AttachThreads(nullptr);
}

void TMainForm::BuildDeviceBand() {
    ModuleDetectionLMDGroupBox = Group(this, "ModuleDetectionLMDGroupBox", "", QRect(0, 0, kFormWidth, 72));
    QWidget* band = ModuleDetectionLMDGroupBox;
    FindDeviceLMDButton = Named(new QPushButton(QStringLiteral("Обнаружить"), band), "FindDeviceLMDButton", QRect(8, 16, 130, 44));

    SelectedModuleLMDSimplePanel = Panel(band, "SelectedModuleLMDSimplePanel", QRect(146, 10, 600, 56));
    QWidget* module = SelectedModuleLMDSimplePanel;
    ModuleStatusLed = Led(module, "ModuleStatusLed", QRect(8, 16, 24, 24));
    // The list starts empty; `SetDeviceList` fills it.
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
    // Being checkable, the button stays down between the click that starts a run and the one that
    // stops it.
    StartMultimeterLMDSpeedButton->setCheckable(true);
    AdcFlashLed = Led(start, "AdcFlashLed", QRect(194, 9, 16, 16), "Сигнал жизни АЦП");
    DacFlashLed = Led(start, "DacFlashLed", QRect(194, 31, 16, 16), "Сигнал жизни ЦАП");
    AdcFlagLMDCheckBox = Named(new QCheckBox(QStringLiteral("АЦП"), start), "AdcFlagLMDCheckBox", QRect(216, 6, 70, 20));
    DacFlagLMDCheckBox = Named(new QCheckBox(QStringLiteral("ЦАП"), start), "DacFlagLMDCheckBox", QRect(216, 30, 70, 20));

    // At x 1052 and 190 wide, this group reaches past `kFormWidth` (1209) until `ApplySizeRules`
    // moves it left.
    SaveIniSettingLMDGroupBox = Group(band, "SaveIniSettingLMDGroupBox", "Настройки", QRect(1052, 2, 190, 66));
    AutoSaveSettingsLMDCheckBox = Named(new QCheckBox(QStringLiteral("     Авто Сохранение"), SaveIniSettingLMDGroupBox),
                                        "AutoSaveSettingsLMDCheckBox", QRect(6, 18, 180, 20));
    SaveSettingsButton =
        Named(new QPushButton(QStringLiteral("Сохранить"), SaveIniSettingLMDGroupBox), "SaveSettingsButton", QRect(6, 40, 100, 22));
}

void TMainForm::BuildHiddenPages() {
    // These sheets are created without a parent; `addTab` gives them the tab control as their
    // owner.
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
    // The five buttons are stacked 40 pixels apart, at tops 280, 320, 360, 400 and 440; no
    // pointers to them are kept and no handlers are connected here.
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
    // Each action is also added to the window, so with `Qt::WindowShortcut` its shortcut works
    // while the menu is closed.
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
    for (QWidget* owner : std::initializer_list<QWidget*>{this, multimeter_->Controls().AllChannelsLMDCheckBox,
                                                          DacCorrectionCoefsStringGrid, VerificationLMDMemo}) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, PopupMenu,
                [this, owner](const QPoint& at) {
                    // After `DisablePopupAutoShow`, right clicks no longer open the menu.
                    if (popupAutoShow_) PopupMenu->popup(owner->mapToGlobal(at));
                });
    }
}

void TMainForm::SetControlsEnabled(QWidget* container, bool enabled) {
    container->setEnabled(enabled);
    // Disabling always recurses, but enabling leaves the channel panels in the states their own
    // settings give them.
    if (enabled && multimeter_->IsChannelContainer(container)) return;
    // The «Графики» page is enabled as a whole; its controls keep the states the page gives them.
    if (container == plots_.get()) return;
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
        // Top-level windows and Qt's own "qt_"-named children are skipped.
        if (control && !control->isWindow() && !control->objectName().startsWith(QLatin1String("qt_")))
            SetControlsEnabled(control, enabled);
    }
}

void TMainForm::ApplySizeRules() {
    const QStyle* s = style();
    const int frameWidth = s->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int captionHeight = s->pixelMetric(QStyle::PM_TitleBarHeight);
    // `f` is the frame on both sides of the window.
    const int f = 2 * frameWidth;
    const int equipmentHeight = multimeter_->Controls().MultimeterEquipmentLMDSimplePanel->height();

    // The part of the module panel right of Bevel3 (the generator and multimeter LEDs) is cut off.
    const int d = SelectedModuleLMDSimplePanel->width() - Bevel3->x();
    SelectedModuleLMDSimplePanel->resize(SelectedModuleLMDSimplePanel->width() - d, SelectedModuleLMDSimplePanel->height());
    StartMultimeterLMDSimplePanel->move(StartMultimeterLMDSimplePanel->pos() - QPoint(d, 0));
    SaveIniSettingLMDGroupBox->move(SaveIniSettingLMDGroupBox->pos() - QPoint(d, 0));

    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect workArea = screen->availableGeometry();
    // For example, with a work area 1040 high, a 30-pixel title bar and 2-pixel frames, the screen
    // bound is 1040 − 30 − 4 = 1006, so a short screen can cut the window below 903 minus the
    // equipment panel.
    const int height = std::min(kFormHeight - equipmentHeight, workArea.height() - captionHeight - 2 * frameWidth);
    const int pageWidth = MainLMDPageControl->width() - 4;
    int width = kFormWidth;
    // The page width starts at 1205 − 4 = 1201. If the multimeter panel is wider than 1181, the
    // window widens to at most 1229, bounded by the work area.
    if (pageWidth - 20 < multimeter_->PanelWidth()) width = std::min(kFormWidth + 20, workArea.width() - f);
    // The page frame sits at y 74, below the 72-high band, so it gets the window height minus 74.
    MainLMDSimplePanel->resize(width, height - MainLMDSimplePanel->y());
    MainLMDPageControl->resize(width - 4, MainLMDSimplePanel->height() - 4);
    ModuleDetectionLMDGroupBox->resize(width, ModuleDetectionLMDGroupBox->height());

    // Each page loses its equipment panel; the multimeter's is centred on its page.
    const int tabBarHeight = MainLMDPageControl->tabBar()->sizeHint().height();
    multimeter_->FitToPage(QSize(MainLMDPageControl->width() - 4, MainLMDPageControl->height() - tabBarHeight - 4));
    generator_->FitToPage();

    // With the maximize button gone and a fixed size, the window cannot be resized.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(width, height);

    // A vertical scroll bar in the channel area widens the panel (and the window when needed).
    const int scrollBar = s->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (multimeter_->ChannelAreaNeedsScrollBar()) {
        if (width < multimeter_->PanelWidth() + f + scrollBar + 10) {
            // This replaces the earlier width: the form width plus both frames and the scroll bar,
            // minus the 130 pixels cut from the band, still bounded by the work area.
            width = std::min(kFormWidth + f + scrollBar - d, workArea.width() - f);
            setFixedSize(width, height);
            MainLMDSimplePanel->resize(width, MainLMDSimplePanel->height());
            MainLMDPageControl->resize(width - 4, MainLMDPageControl->height());
            ModuleDetectionLMDGroupBox->resize(width, ModuleDetectionLMDGroupBox->height());
        }
        multimeter_->WidenForScrollBar(scrollBar, MainLMDPageControl->width() - 4);
    }
}

void TMainForm::HideUnusedControls() {
    // These are the controls right of `Bevel3` that the size rules cut from the module panel.
    for (QWidget* hidden : std::initializer_list<QWidget*>{Bevel3, GeneratorStatusLed, MultimeterStatusLed}) hidden->hide();
    // The tabs still exist at indices 3 and 4; they are only hidden from the bar.
    MainLMDPageControl->setTabVisible(static_cast<int>(Page::CorrectionFactors), false);
    MainLMDPageControl->setTabVisible(static_cast<int>(Page::Verification), false);
}

}  // namespace z210

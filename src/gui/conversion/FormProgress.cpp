#include "gui/conversion/FormProgress.h"

#include "core/base/IniFile.h"
#include "core/base/AppParams.h"
#include "core/i18n/AppStrings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFormProgress::TFormProgress(QWidget *owner, const TAppStrings &strings, TAppParams &params,
                             const TIniFile *savedSettings)
    : TSecondaryForm(owner, strings, QSize(TProgressSettings::DesignedWidth, TProgressSettings::DesignedHeight),
                     QSize(TProgressSettings::MinWidth, TProgressSettings::MinHeight)),
      m_params(params)
{
    setObjectName(QStringLiteral("FormProgress"));
    chHideEncoderOutput = new QCheckBox(this);
    chCloseAfterConversion = new QCheckBox(this);
    chCloseAfterConversion->setChecked(true);
    m_lblStatus = new QLabel(this);
    m_lblInput = new QLabel(this);
    m_lblOutput = new QLabel(this);
    m_lblProgress = new QLabel(this);
    m_lblOutputHeader = new QLabel(this);
    pbFile = new QProgressBar(this);
    pbFile->setRange(0, 100);
    pbFile->setValue(0);
    me = new QPlainTextEdit(this);
    me->setReadOnly(true);
    me->setFrameShape(QFrame::NoFrame);
    QPalette pal = me->palette();
    pal.setColor(QPalette::Base, QColor(53, 53, 53));
    pal.setColor(QPalette::Text, QColor(211, 211, 211));
    me->setPalette(pal);
    btnAbort = new QPushButton(this);
    btnAbort->setMinimumSize(120, 27);
    connect(btnAbort, &QPushButton::clicked, this, &QWidget::close);

    auto *top = new QHBoxLayout;
    top->addWidget(chHideEncoderOutput);
    top->addStretch(1);
    top->addWidget(chCloseAfterConversion);
    auto *form = new QFormLayout;
    form->addRow(m_lblStatus, new QLabel(this));
    form->addRow(m_lblInput, new QLabel(this));
    form->addRow(m_lblOutput, new QLabel(this));
    form->addRow(m_lblProgress, pbFile);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnAbort);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(form);
    layout->addWidget(m_lblOutputHeader);
    layout->addWidget(me, 1);
    layout->addLayout(bottom);

    if (savedSettings)
        LoadSettings(*savedSettings);
    SetLang();
}

void TFormProgress::LoadSettings(const TIniFile &ini)
{
    TProgressSettings s = settings();
    s.AutoScrollMemoToBottom = m_params.ScrollProgressToBottom;
    const QScreen *screen = QGuiApplication::primaryScreen();
    ReadProgressSettings(ini, s, TScreenInfo{screen ? screen->size() : QSize(), screen ? screen->virtualSize() : QSize()});
    chHideEncoderOutput->setChecked(s.DontShowEncoderOutput);
    chCloseAfterConversion->setChecked(s.CloseAfterConversion);
    m_params.ScrollProgressToBottom = s.AutoScrollMemoToBottom;
    resize(s.Width, s.Height);
}

TProgressSettings TFormProgress::settings() const
{
    TProgressSettings s;
    s.DontShowEncoderOutput = chHideEncoderOutput->isChecked();
    s.CloseAfterConversion = chCloseAfterConversion->isChecked();
    s.AutoScrollMemoToBottom = m_params.ScrollProgressToBottom;
    s.Left = pos().x();
    s.Top = pos().y();
    s.Width = width();
    s.Height = height();
    return s;
}

void TFormProgress::SetLang()
{
    const TProgressModuleStrings &t = strings().Progress;
    setWindowTitle(t.Caption);
    chHideEncoderOutput->setText(t.chHideEncoderOutput);
    chCloseAfterConversion->setText(t.chCloseAfterConversion);
    m_lblStatus->setText(t.lblStatus);
    m_lblInput->setText(t.lblInputFile);
    m_lblOutput->setText(t.lblOutputFile);
    m_lblProgress->setText(t.lblProgress);
    m_lblOutputHeader->setText(t.lblEncoderOutput);
    btnAbort->setText(strings().Main.Close);
}

void TFormProgress::attach(TConversionEngine *engine)
{
    Q_UNUSED(engine);
}

bool TFormProgress::closeAfterConversion() const
{
    return chCloseAfterConversion->isChecked();
}

// Construction of the fader console's controls with their fixed texts and ranges.
#include "dmx/ui/TF_FaderPult.h"
#include "ui/WindowKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vortan {
namespace {

// Every channel choice stops at 488, where fader 1 reaches channel 511 with fader 24.
constexpr int CHANNEL_SPIN_MAX = 488;

QPushButton* NewButton(QWidget* Parent, const QString& Name, const char* Text, bool Toggle = false) {
    auto* B = new QPushButton(QString::fromUtf8(Text), Parent);
    B->setObjectName(Name);
    B->setCheckable(Toggle);
    return B;
}

QSpinBox* NewSpin(QWidget* Parent, const char* Name, int Min, int Max, int Value) {
    auto* S = new QSpinBox(Parent);
    S->setObjectName(Name);
    S->setRange(Min, Max);
    S->setValue(Value);
    return S;
}

} // namespace

void TF_FaderPult::BuildControls() {
    auto* Faders = new QGridLayout;
    for (int K = 0; K < FADER_COUNT; ++K) {
        const auto I = static_cast<std::size_t>(K);
        L_DmxAdr[I] = NewLabel(this, QStringLiteral("L_DmxAdr%1").arg(K + 1), "");
        L_DmxVal[I] = NewLabel(this, QStringLiteral("L_DmxVal%1").arg(K + 1), "");
        SbDmx[I] = new QSlider(Qt::Vertical, this);
        SbDmx[I]->setObjectName(QStringLiteral("SbDmx%1").arg(K + 1));
        SbDmx[I]->setRange(0, 255);
        // Position 0 at the top, so a fader at the top gives 255.
        SbDmx[I]->setInvertedAppearance(true);
        SbDmx[I]->setValue(0);
        Faders->addWidget(L_DmxAdr[I], 0, K, Qt::AlignHCenter);
        Faders->addWidget(SbDmx[I], 1, K, Qt::AlignHCenter);
        Faders->addWidget(L_DmxVal[I], 2, K, Qt::AlignHCenter);
    }
    Faders->setRowStretch(1, 1);

    SE_DmxSA = NewSpin(this, "SE_DmxSA", 1, CHANNEL_SPIN_MAX, 1);
    SE_DmxBlOut = NewSpin(this, "SE_DmxBlOut", 1, CHANNEL_SPIN_MAX, 1);
    TB_Blackout = NewButton(this, "TB_Blackout", "Blackout   Ein/Aus", true);
    SE_DmxToggleTime = NewSpin(this, "SE_DmxToggleTime", TOGGLE_TIME_MIN, 100, 10);
    SE_DmxAdr1 = NewSpin(this, "SE_DmxAdr1", 1, CHANNEL_SPIN_MAX, 1);
    SE_DmxAdr2 = NewSpin(this, "SE_DmxAdr2", 1, CHANNEL_SPIN_MAX, 1);
    for (int N = 1; N <= 2; ++N)
        BtnFaderToggle[static_cast<std::size_t>(N - 1)] =
            NewButton(this, QStringLiteral("BtnFaderToggle%1").arg(N), "Fader autom. schalten");
    TB_Faden = NewButton(this, "TB_Faden", "Faden", true);
    LDA = NewLabel(this, "LDA", "");
    Btn_Exit = NewButton(this, "Btn_Exit", "Beenden");

    auto* Controls = new QGridLayout;
    Controls->addWidget(NewLabel(this, "LSE_DmxSA", "DMX-Adr. Fader 1 :"), 0, 0);
    Controls->addWidget(SE_DmxSA, 0, 1);
    Controls->addWidget(NewLabel(this, "LSE_DmxBlOut", "Adr. Blackout : "), 1, 0);
    Controls->addWidget(SE_DmxBlOut, 1, 1);
    Controls->addWidget(TB_Blackout, 1, 2);
    Controls->addWidget(NewLabel(this, "LSE_DmxToggleTime", "Zeit in 1/10s"), 2, 0);
    Controls->addWidget(SE_DmxToggleTime, 2, 1);
    Controls->addWidget(TB_Faden, 2, 2);
    Controls->addWidget(NewLabel(this, "LSE_DmxAdr1", "Adr für   0 <--> 255 : "), 3, 0);
    Controls->addWidget(SE_DmxAdr1, 3, 1);
    Controls->addWidget(BtnFaderToggle[0], 3, 2);
    Controls->addWidget(NewLabel(this, "LSE_DmxAdr2", "Adr für   0 <--> 255 : "), 4, 0);
    Controls->addWidget(SE_DmxAdr2, 4, 1);
    Controls->addWidget(BtnFaderToggle[1], 4, 2);

    auto* Scenes = new QGridLayout;
    for (int N = 1; N <= QUICK_SCENE_COUNT; ++N) {
        const auto I = static_cast<std::size_t>(N - 1);
        BtnQckLoad[I] = NewButton(this, QStringLiteral("BtnQckLoad%1").arg(N), "");
        BtnQckLoad[I]->setText(QStringLiteral("Quick Load %1").arg(N));
        BtnQckSave[I] = NewButton(this, QStringLiteral("BtnQckSave%1").arg(N), "Save");
        Scenes->addWidget(BtnQckLoad[I], 0, N - 1);
        Scenes->addWidget(BtnQckSave[I], 1, N - 1);
    }

    auto* Bottom = new QHBoxLayout;
    Bottom->addLayout(Controls);
    Bottom->addStretch(1);
    Bottom->addLayout(Scenes);
    Bottom->addStretch(1);
    Bottom->addWidget(Btn_Exit, 0, Qt::AlignBottom);

    auto* Box = new QVBoxLayout(this);
    Box->addWidget(LDA);
    Box->addLayout(Faders, 1);
    Box->addLayout(Bottom);
}

} // namespace vortan

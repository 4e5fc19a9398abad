// Form1: volume, balance, mute and the volume control program.
#include "player/form1.h"

#include "platform/forms/form_colours_and_fonts.h"
#include "platform/forms/forms_slider.h"
#include "platform/platform_services.h"
#include "player/audio_sliders.h"
#include "player/media_player.h"
#include "player/volume_control_programs.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Hands the label's present background back in, since setColours takes both colours and only the
// text is to change.
void setTextColour(QLabel& label, const QColor& text)
{
    design::setColours(label, label.palette().color(QPalette::Window), text);
}
}

void Form1::Slider3_Scroll()
{
    colourVolumeLabel();
    MediaPlayer1.setVolume(playerVolumeFor(Slider3->value()));
    captionVolumeLabel();
    emit levelsChanged();
}

// The player has the level already: the window shows it as if the user had
// moved the slider there, without setting it back.
void Form1::MediaPlayer1_VolumeChangedOutside(int hundredthsOfDb)
{
    showPlayerVolume(hundredthsOfDb);
    emit levelsChanged();
}

// The player takes the exact level, below the slider's range too, so that
// silence from outside is silence; the slider shows it as far as it reaches.
void Form1::setPlayerVolume(int hundredthsOfDb)
{
    MediaPlayer1.setVolume(hundredthsOfDb);
    showPlayerVolume(hundredthsOfDb);
    emit levelsChanged();
}

void Form1::showPlayerVolume(int hundredthsOfDb)
{
    Slider3->setValue(volumeSliderValueFor(hundredthsOfDb));
    colourVolumeLabel();
    captionVolumeLabel();
}

void Form1::colourVolumeLabel()
{
    setTextColour(*Label2, QColor(volumeRed(Slider3->value()), 0, 0));
}

// Only the caption is allowed to fail, and then silently.
void Form1::captionVolumeLabel()
{
    try {
        Label2->setText(volumeCaption(Slider3->value()));
    } catch (const std::exception&) {
    }
}

void Form1::Slider2_Scroll()
{
    try {
        const int b = Slider2->value();
        if (const auto caption = balanceCaption(b))
            Label4->setText(*caption);
        MediaPlayer1.setBalance(b);
        emit levelsChanged();
    } catch (const std::exception&) {
        platform_.messageBox(QStringLiteral("Err"), kOkOnly, QString());
    }
}

// As the balance handler shows it, without setting it back.
void Form1::showPlayerBalance(int hundredthsOfDb)
{
    Slider2->setValue(hundredthsOfDb);
    if (const auto caption = balanceCaption(Slider2->value()))
        Label4->setText(*caption);
}

void Form1::CmdMute_Click()
{
    const bool muted = !MediaPlayer1.mute();
    MediaPlayer1.setMute(muted);
    showMuteState(muted);
    emit levelsChanged();
}

void Form1::MediaPlayer1_MuteChangedOutside(bool on)
{
    showMuteState(on);
    emit levelsChanged();
}

// The caption stays "&Mute": the button is pressed while the player is muted.
void Form1::showMuteState(bool muted)
{
    CmdMute->setChecked(muted);
}

void Form1::Cmdvol_Click()
{
    for (const ProgramCall& call : volumeControlPrograms())
        if (platform_.startProgram(call.program, call.arguments))
            return;
    platform_.messageBox(
        QStringLiteral("No volume control could be opened: neither the desktop's sound settings nor a "
                       "mixer (%1) could be started. Install one of these mixers; the player's own volume "
                       "slider still works.")
            .arg(desktopMixerNames().join(QStringLiteral(", "))),
        kExclamation, kErrorTitle);
}

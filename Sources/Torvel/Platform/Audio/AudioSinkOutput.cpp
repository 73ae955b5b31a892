/*
 * Plays decoded clips through Qt Multimedia, each on a sink of its own that frees itself. play
 * builds the sink and its buffer, the sink's state changes drive the cleanup, and the returned
 * handle watches the sink through a weak pointer. The caller gets a handle even when nothing can
 * be played, one that is already finished.
 */
#include "Torvel/Platform/Audio/AudioSinkOutput.h"

#include "TorvelCore/Log/Log.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QPointer>

#include <algorithm>

namespace torvel {

namespace {

const Log& logger() {
    static const Log log("Sound");
    return log;
}

// The sink deletes itself when its clip has played or was stopped, so nothing has to hold it;
// the handle only looks at it.
class SinkPlayback final : public SoundPlayback {
public:
    explicit SinkPlayback(QAudioSink* sink) : sink(sink) {}

    bool isPlaying() const override {
        return sink && (sink->state() == QAudio::ActiveState || sink->state() == QAudio::IdleState);
    }
    void stop() override {
        if (sink) sink->stop();
    }

private:
    // Turns null once the sink is deleted, so a handle kept past the end of its clip reports not
    // playing and its stop does nothing.
    QPointer<QAudioSink> sink;
};

class FinishedPlayback final : public SoundPlayback {
public:
    bool isPlaying() const override { return false; }
    void stop() override {}
};

} // namespace

std::shared_ptr<SoundPlayback> AudioSinkOutput::play(const SoundClip& clip, double volume) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !clip.wave) {
        if (!loggedNoDevice) {
            loggedNoDevice = true;
            logger().info("🔇 no audio output device; sounds stay silent");
        }
        return std::make_shared<FinishedPlayback>();
    }
    QAudioFormat format;
    format.setSampleRate(clip.wave->sampleRate);
    format.setChannelCount(clip.wave->channels);
    format.setSampleFormat(QAudioFormat::Int16);

    auto* sink = new QAudioSink(device, format);
    // A child of the sink, so the data stays readable for as long as the sink may pull from it and
    // is freed with it.
    auto* buffer = new QBuffer(sink);
    // The size is in bytes: 1000 samples of 16 bits make 2000. The buffer copies them, so the clip
    // need not outlive this call.
    buffer->setData(reinterpret_cast<const char*>(clip.wave->samples.data()),
                    static_cast<qsizetype>(clip.wave->samples.size() * sizeof(std::int16_t)));
    buffer->open(QIODevice::ReadOnly);
    sink->setVolume(std::clamp(volume, 0.0, 1.0));
    // Running out of data makes the sink idle, not stopped. Idle therefore stops it, and the
    // stopped state, also reached through the handle's stop, is what frees it.
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        if (state == QAudio::IdleState) sink->stop();
        else if (state == QAudio::StoppedState) sink->deleteLater();
    });
    sink->start(buffer);
    // A sink that never left the stopped state may signal no change, so its deletion is requested
    // here as well; asking twice is harmless.
    if (sink->state() == QAudio::StoppedState) {
        logger().error("🔇 the audio output refused " + clip.source);
        sink->deleteLater();
    }
    return std::make_shared<SinkPlayback>(sink);
}

void AudioSinkOutput::beep() { QApplication::beep(); }

} // namespace torvel

/*
 * Synthesises a short bell tune, packs it as WAV and lets an external encoder turn it into MP3.
 * strike adds decaying sine waves to a shared buffer of doubles, so notes ring over one another.
 * chimeWav places ten strikes, scales the finished mix, fades its end and writes 16-bit samples
 * behind a 44-byte header. writeChimeMp3 hands those bytes over in a temporary folder and stores
 * the result through writeFile.
 */
#include "Chime.h"

#include "AssetIo.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <vector>

namespace rz::art {

namespace {
constexpr int kRate = 44100;
constexpr double kSeconds = 5.4;
constexpr double kTau = 6.283185307179586;

// One struck bell: a few inharmonic partials, the higher ones dying sooner, and a 5 ms attack so
// the strike does not click.
void strike(std::vector<double>& out, double start, double freq, double gain) {
    static constexpr double partials[][3] = {// ratio, amplitude, decay time constant in seconds
                                             {1.0, 1.0, 1.1},
                                             {2.0, 0.38, 0.7},
                                             {3.01, 0.16, 0.45},
                                             {4.17, 0.09, 0.3},
                                             {5.43, 0.04, 0.2}};
    // The start time must not be negative; one beyond the end of the buffer adds nothing.
    const size_t first = size_t(start * kRate);
    for (size_t i = first; i < out.size(); ++i) {
        const double t = double(i - first) / kRate;
        // Climbs in a straight line: 0.5 at 2.5 ms, then 1 from 5 ms on.
        const double attack = std::min(1.0, t / 0.005);
        double v = 0;
        for (const auto& pt : partials)
            v += pt[1] * std::exp(-t / pt[2]) * std::sin(kTau * freq * pt[0] * t);
        out[i] += gain * attack * v;
    }
}
} // namespace

QByteArray chimeWav() {
    std::vector<double> mix(size_t(kSeconds * kRate), 0.0);
    // G5 C6 E6 G6, then again a little softer, closing on a held C7 and E6.
    const double notes[] = {783.99, 1046.5, 1318.51, 1567.98};
    for (int phrase = 0; phrase < 2; ++phrase) {
        // The second phrase enters at 1.6 s, while the first phrase's last note, struck at 0.54 s,
        // is still fading.
        const double base = phrase * 1.6;
        const double gain = phrase == 0 ? 1.0 : 0.85;
        for (int i = 0; i < 4; ++i)
            strike(mix, base + i * 0.18, notes[i], gain);
    }
    strike(mix, 3.3, 2093.0, 0.55);
    strike(mix, 3.3, 1318.51, 0.6);
    // Overlapping strikes add up, so the loudest sample is known only once all of them are in the
    // mix.
    double peak = 0;
    for (double v : mix)
        peak = std::max(peak, std::abs(v));
    // The last 0.4 s, about 17640 samples, fall evenly to almost nothing; without this the notes
    // still ringing would be cut off with a click.
    const size_t fade = size_t(0.4 * kRate);
    QByteArray pcm(int(mix.size() * 2), '\0');
    for (size_t i = 0; i < mix.size(); ++i) {
        double v = mix[i] / peak * 0.7; // about -3 dB: clearly audible, never clipping
        if (i + fade > mix.size())
            v *= double(mix.size() - i) / fade;
        // The loudest possible sample is 0.7 * 32767, rounded to 22937, well inside 16 bits.
        qToLittleEndian<qint16>(qint16(std::lround(v * 32767)), pcm.data() + 2 * i);
    }
    QByteArray wav(44, '\0');
    char* h = wav.data();
    memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    qToLittleEndian<quint32>(quint32(36 + pcm.size()), h + 4);
    memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20); // PCM
    qToLittleEndian<quint16>(1, h + 22); // mono
    qToLittleEndian<quint32>(kRate, h + 24);
    // Bytes per second: 44100 samples of 2 bytes make 88200.
    qToLittleEndian<quint32>(kRate * 2, h + 28);
    qToLittleEndian<quint16>(2, h + 32);
    qToLittleEndian<quint16>(16, h + 34);
    memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(quint32(pcm.size()), h + 40);
    return wav + pcm;
}

void writeChimeMp3(const QString& lame, const QString& mp3Path) {
    // The folder is deleted when this object goes out of scope, so the MP3 has to be read before
    // the function returns.
    QTemporaryDir work;
    if (!work.isValid())
        throw AssetError("cannot make a temporary folder for the ring tone");
    const QString wav = work.filePath(QStringLiteral("chime.wav"));
    const QString mp3 = work.filePath(QStringLiteral("chime.mp3"));
    writeFile(wav, chimeWav());
    QProcess process;
    process.start(lame, {QStringLiteral("--quiet"), QStringLiteral("--noreplaygain"), QStringLiteral("-m"),
                         QStringLiteral("m"), QStringLiteral("-b"), QStringLiteral("128"), wav, mp3});
    // Also false when the program could not start or runs past 60 seconds. A program that never
    // started has no error output, so the message adds errorString.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw AssetError("lame failed: " + process.readAllStandardError().toStdString() +
                         process.errorString().toStdString());
    writeFile(mp3Path, readFile(mp3));
}

} // namespace rz::art

/*
 * Drives AudioPlayer through play, pause, stop, volume and its failures. Each test keeps a
 * PacedAudioOutput::Install alive, so the outputs the player makes are paced fakes, and advance
 * moves playback by the given milliseconds. startPlaying waits until decoding is done and an
 * output is running. The failure tests check that a header that can't be read gives no player, and
 * that cut-off sound ends each play at once with an unsuccessful finished signal.
 */
#include "PacedAudioOutput.h"
#include "QuillTest.h"
#include "SpeechSamples.h"

#include "media/AudioPlayer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Plays through an output the test paces, so positions are exact and no sound
// card is needed.
class AudioPlayerTest : public QObject {
  Q_OBJECT
private:
  QTemporaryDir m_dir;
  QString m_song; // two seconds of tone

  // Plays from the player's position once its samples are decoded.
  static PacedAudioOutput *startPlaying(AudioPlayer &player) {
    player.play();
    PacedAudioOutput *output = nullptr;
    // QTRY_VERIFY returns from its enclosing function on failure, which needs a void function, so
    // it runs in a lambda; it spins the event loop until the newest paced output exists and runs.
    [&] { QTRY_VERIFY((output = PacedAudioOutput::last()) && output->isRunning()); }();
    return output;
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    m_song = m_dir.filePath(QStringLiteral("song.wav"));
    QVERIFY(writeBytes(m_song, wavBytes(toneSamples(2.0, 22050), 22050)));
  }
  void init() { QuillTest::failOnUnexpectedWarnings(); }

  void playsPausesAndEndsAtTheStart() {
    PacedAudioOutput::Install paced;
    auto player = AudioPlayer::open(m_song);
    QVERIFY(player);
    QCOMPARE(player->duration(), 2.0);
    QSignalSpy finished(player.get(), &AudioPlayer::finished);
    PacedAudioOutput *output = startPlaying(*player);
    QVERIFY(player->isPlaying());
    output->advance(500);
    // 500 ms of pacing moves the position by exactly half a second.
    QCOMPARE(player->currentTime(), 0.5);

    player->pause();
    output->advance(500);
    // Pacing while paused must leave the position where it was.
    QCOMPARE(player->currentTime(), 0.5);
    QVERIFY(!player->isPlaying());

    player->play();
    output->advance(1000);
    QCOMPARE(player->currentTime(), 1.5);
    QCOMPARE(finished.count(), 0);
    // From 1.5 s, 600 ms passes the two-second end, so playing finishes successfully and goes back
    // to zero.
    output->advance(600);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!player->isPlaying());
    QCOMPARE(player->currentTime(), 0.0);
  }

  void stopGoesBackToTheBeginning() {
    PacedAudioOutput::Install paced;
    auto player = AudioPlayer::open(m_song);
    PacedAudioOutput *output = startPlaying(*player);
    output->advance(700);
    player->stop();
    QCOMPARE(player->currentTime(), 0.0);
    QVERIFY(!output->isRunning());
    player->play(); // the samples are decoded already: no wait
    QVERIFY(output->isRunning());
    output->advance(300);
    QCOMPARE(player->currentTime(), 0.3);
  }

  void volumeReachesTheOutput() {
    PacedAudioOutput::Install paced;
    auto player = AudioPlayer::open(m_song);
    player->setVolume(0.25);
    // The volume set before play must be carried onto the output that play creates.
    QCOMPARE(startPlaying(*player)->volume(), 0.25);
  }

  // A file whose header cannot be read gives no player at all.
  void unreadableFileGivesNoPlayer_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("text") << QByteArray("Not a sound at all, just some words.\n");
  }
  void unreadableFileGivesNoPlayer() {
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("bad.caf"));
    QVERIFY(writeBytes(path, bytes));
    QuillTest::expectLogLine("audio file");
    QVERIFY(!AudioPlayer::open(path));
    QuillTest::expectLogLine("audio file");
    // A missing file also gives no player and logs under the same label.
    QVERIFY(!AudioPlayer::open(m_dir.filePath(QStringLiteral("gone.caf"))));
  }

  // A whole header over cut-off sound opens, but playing ends at once,
  // unsuccessfully, and stays so.
  void cutOffFileEndsWithoutPlaying() {
    PacedAudioOutput::Install paced;
    const QString path = m_dir.filePath(QStringLiteral("half.wav"));
    // 30000 bytes keep the header but cut the two seconds of tone short.
    QVERIFY(writeBytes(path, wavBytes(toneSamples(2.0, 22050), 22050).left(30000)));
    auto player = AudioPlayer::open(path);
    QVERIFY(player);
    QSignalSpy finished(player.get(), &AudioPlayer::finished);
    // A second attempt checks that the failure repeats and leaves the player stopped at zero
    // again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      QuillTest::expectLogLine("audio data");
      player->play();
      QTRY_COMPARE(finished.count(), attempt);
      QCOMPARE(finished.last().first().toBool(), false);
      QVERIFY(!player->isPlaying());
      QCOMPARE(player->currentTime(), 0.0);
    }
  }
};

QUILL_TEST(AudioPlayerTest)
#include "AudioPlayerTest.moc"

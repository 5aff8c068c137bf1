// The decisions around loudness that need no media: gains and the ceiling, the filter
// text, album groups, ReplayGain texts, settings values, and the profile keys.

#include "core/base/IniFile.h"
#include "core/i18n/AppStrings.h"
#include "core/loudness/LoudnessGain.h"
#include "core/loudness/LoudnessSettings.h"
#include "core/loudness/ReplayGain.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

class TestLoudnessRules : public QObject
{
    Q_OBJECT
private slots:
    void decideGain_data()
    {
        QTest::addColumn<double>("loudness");
        QTest::addColumn<double>("peakDb");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("ceiling");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<double>("gain");
        QTest::addColumn<bool>("lowered");
        // The wanted gain is target minus loudness: -18 - (-30) = 12. When peak plus wanted gain
        // passes the ceiling, the gain becomes ceiling minus peak. For example, -10 + 12 = 2 > -1
        // gives -1 - (-10) = 9. A peak of -13 reaches -1 exactly and is not lowered.
        QTest::newRow("up, peak well below") << -30.0 << -20.0 << -18.0 << -1.0 << true << 12.0 << false;
        QTest::newRow("down") << -9.0 << -0.5 << -18.0 << -1.0 << true << -9.0 << false;
        QTest::newRow("up to the ceiling exactly") << -30.0 << -13.0 << -18.0 << -1.0 << true << 12.0 << false;
        QTest::newRow("up, peak would pass -1") << -30.0 << -10.0 << -18.0 << -1.0 << true << 9.0 << true;
        // The wanted cut is -2, but 2 - 2 = 0 is still above -1, so the gain goes down to -1 - 2 =
        // -3.
        QTest::newRow("a cut, lowered further") << -10.0 << 2.0 << -12.0 << -1.0 << true << -3.0 << true;
        QTest::newRow("ceiling 0") << -20.0 << -3.0 << -5.0 << 0.0 << true << 3.0 << true;
        // The ceiling allows 9.004 dB. Written with two decimals, this is 9.00, and the peak ends
        // at -1.004.
        QTest::newRow("lowered gain keeps two decimals down") << -30.0 << -10.004 << -18.0 << -1.0 << true << 9.0 << true;
        // Infinite or NaN loudness means nothing is measurable: no gain, with the gain kept at 0.
        QTest::newRow("silence") << -HUGE_VAL << -HUGE_VAL << -18.0 << -1.0 << false << 0.0 << false;
        QTest::newRow("too short to gate") << -HUGE_VAL << -6.0 << -18.0 << -1.0 << false << 0.0 << false;
        QTest::newRow("nan loudness") << double(NAN) << -6.0 << -18.0 << -1.0 << false << 0.0 << false;
    }
    void decideGain()
    {
        QFETCH(double, loudness);
        QFETCH(double, peakDb);
        QFETCH(double, target);
        QFETCH(double, ceiling);
        QFETCH(bool, apply);
        QFETCH(double, gain);
        QFETCH(bool, lowered);
        // A non-finite peak in dB becomes a linear peak of 0.
        const double peak = std::isfinite(peakDb) ? DbToLinear(peakDb) : 0.0;
        const TGainDecision d = DecideGain(loudness, peak, target, ceiling);
        QCOMPARE(d.Apply, apply);
        // The 0.006 tolerance allows for the gain being rounded to two decimals.
        QVERIFY2(qAbs(d.GainDb - gain) < 0.006, qPrintable(QString::number(d.GainDb)));
        QCOMPARE(d.Lowered, lowered);
        QVERIFY(std::isfinite(d.GainDb));
        // The note says why there is no gain, or that it was lowered; else nothing.
        QCOMPARE(d.Note.isEmpty(), apply && !lowered);
        if (lowered) {
            QVERIFY(d.Note.contains(QLatin1String("lowered")));
            // As written into the filter, the gain keeps the peak at or below the ceiling.
            const QString filter = GainFilter(d.GainDb);
            // "volume=9.00dB" loses its 7-character prefix and the trailing "dB", leaving "9.00",
            // so the check uses the value actually written.
            const double written = filter.mid(7, filter.size() - 9).toDouble();
            QVERIFY2(peakDb + written <= ceiling + 1e-9, qPrintable(filter));
        }
    }

    void gainFilter_data()
    {
        QTest::addColumn<QString>("chain");
        QTest::addColumn<double>("gain");
        QTest::addColumn<QString>("expected");
        // The gain is written with two decimals: -3.214 becomes -3.21. A chain that ends in a
        // comma is joined directly; otherwise a comma is inserted.
        QTest::newRow("alone") << QString() << -3.214 << "volume=-3.21dB";
        QTest::newRow("after the volume") << "volume=1.50," << 6.0 << "volume=1.50,volume=6.00dB";
        QTest::newRow("after a filter without comma") << "aresample=resampler=soxr" << 0.5
                                                       << "aresample=resampler=soxr,volume=0.50dB";
    }
    void gainFilter()
    {
        QFETCH(QString, chain);
        QFETCH(double, gain);
        QFETCH(QString, expected);
        QCOMPARE(AppendGainFilter(chain, gain), expected);
    }

    void albums_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QList<QList<int>>>("groups");
        QTest::addColumn<QList<bool>>("toConvert");
        QTest::addColumn<QList<bool>>("whole");
        // Groups follow the order in which folders first appear, and "/m/b/sub" is its own folder.
        // Marking index 2 marks its whole group {0, 2}.
        QTest::newRow("two folders interleaved")
            << QStringList{"/m/a/1.flac", "/m/b/1.flac", "/m/a/2.flac", "/m/b/sub/3.flac"}
            << QList<QList<int>>{{0, 2}, {1}, {3}} << QList<bool>{false, false, true, false}
            << QList<bool>{true, false, true, false};
        QTest::newRow("one file") << QStringList{"/m/x.mp3"} << QList<QList<int>>{{0}} << QList<bool>{true}
                                  << QList<bool>{true};
        // "/m/a/./1.mp3" and "/m/a/2.mp3" name the same folder, so marking one file marks both.
        QTest::newRow("same folder written twice") << QStringList{"/m/a/./1.mp3", "/m/a/2.mp3"}
                                                   << QList<QList<int>>{{0, 1}} << QList<bool>{true, false}
                                                   << QList<bool>{true, true};
        QTest::newRow("nothing to convert") << QStringList{"/m/a/1.mp3", "/m/a/2.mp3"} << QList<QList<int>>{{0, 1}}
                                            << QList<bool>{false, false} << QList<bool>{false, false};
        // Empty input gives empty groups and an empty expansion.
        QTest::newRow("nothing") << QStringList() << QList<QList<int>>() << QList<bool>() << QList<bool>();
    }
    void albums()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QList<QList<int>>, groups);
        QFETCH(QList<bool>, toConvert);
        QFETCH(QList<bool>, whole);
        QCOMPARE(GroupAlbumsByFolder(inputs), groups);
        QCOMPARE(ExpandToWholeAlbums(inputs, toConvert), whole);
    }

    void replayGainTexts_data()
    {
        QTest::addColumn<double>("loudness");
        QTest::addColumn<double>("peak");
        QTest::addColumn<QString>("gain");
        QTest::addColumn<QString>("peakText");
        QTest::addColumn<int>("r128");
        // The gain text is -18 minus loudness: -18 - (-14.79) = -3.21. R128 is (-23 - loudness) ×
        // 256, rounded: -8.21 × 256 = -2101.76, giving -2102.
        QTest::newRow("louder than the reference") << -14.79 << 0.912345 << "-3.21 dB" << "0.912345" << -2102;
        QTest::newRow("quieter") << -30.0 << 0.1 << "12.00 dB" << "0.100000" << 1792;
        // -18.001 gives a gain of 0.001, shown as "0.00 dB". -4.999 × 256 = -1279.7 rounds to
        // -1280.
        QTest::newRow("at the reference") << -18.001 << 1.25 << "0.00 dB" << "1.250000" << -1280;
        // 177 × 256 = 45312 does not fit in 16 bits, so it is held at 32767.
        QTest::newRow("beyond 16 bits") << -200.0 << 0.000001 << "182.00 dB" << "0.000001" << 32767;
    }
    void replayGainTexts()
    {
        QFETCH(double, loudness);
        QFETCH(double, peak);
        QFETCH(QString, gain);
        QFETCH(QString, peakText);
        QFETCH(int, r128);
        // The same values go in for track and album, so both gain texts must match one
        // expectation.
        const TReplayGainValues v = ReplayGainFromLoudness(loudness, peak, loudness, peak);
        QVERIFY(v.HasTrack && v.HasAlbum);
        QCOMPARE(ReplayGainGainText(v.trackGain()), gain);
        QCOMPARE(ReplayGainGainText(v.albumGain()), gain);
        QCOMPARE(ReplayGainPeakText(v.TrackPeak), peakText);
        QCOMPARE(R128GainQ78(loudness), r128);
    }

    void parseValues_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        // Mode and tag words are matched without regard to case and after trimming. Numbers are
        // not accepted. The enum values are 0 for off, 1 for track and 2 for album.
        QTest::newRow("mode off") << "mode" << "off" << true << 0.0;
        QTest::newRow("mode Track") << "mode" << " Track " << true << 1.0;
        QTest::newRow("mode album") << "mode" << "album" << true << 2.0;
        QTest::newRow("mode number") << "mode" << "1" << false << 0.0;
        QTest::newRow("mode empty") << "mode" << "" << false << 0.0;
        QTest::newRow("tags album") << "tags" << "ALBUM" << true << 2.0;
        QTest::newRow("tags on") << "tags" << "on" << false << 0.0;
        // The target must lie in [-70, -5] and may use a decimal comma. NaN, infinity and words
        // are rejected.
        QTest::newRow("target default") << "target" << "-18" << true << -18.0;
        QTest::newRow("target comma") << "target" << "-23,5" << true << -23.5;
        QTest::newRow("target lowest") << "target" << "-70" << true << -70.0;
        QTest::newRow("target highest") << "target" << "-5" << true << -5.0;
        QTest::newRow("target below") << "target" << "-70.01" << false << 0.0;
        QTest::newRow("target above") << "target" << "-4.9" << false << 0.0;
        QTest::newRow("target word") << "target" << "loud" << false << 0.0;
        QTest::newRow("target nan") << "target" << "nan" << false << 0.0;
        QTest::newRow("target inf") << "target" << "-inf" << false << 0.0;
        // The true peak must lie in [-9, 0]. A unit after the number is rejected.
        QTest::newRow("peak 0") << "peak" << "0" << true << 0.0;
        QTest::newRow("peak -9") << "peak" << "-9" << true << -9.0;
        QTest::newRow("peak positive") << "peak" << "0.5" << false << 0.0;
        QTest::newRow("peak -10") << "peak" << "-10" << false << 0.0;
        QTest::newRow("peak with unit") << "peak" << "-1dB" << false << 0.0;
    }
    void parseValues()
    {
        QFETCH(QString, option);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QString error;
        bool parsed = false;
        double got = 0;
        if (option == QLatin1String("mode")) {
            TLoudnessMode m = lmOff;
            parsed = ParseLoudnessMode(text, m, &error);
            // The enum is stored as a double so that one comparison covers every option.
            got = m;
        } else if (option == QLatin1String("tags")) {
            TReplayGainTags t = rgOff;
            parsed = ParseReplayGainTags(text, t, &error);
            got = t;
        } else if (option == QLatin1String("target")) {
            parsed = ParseLoudnessTarget(text, got, &error);
        } else {
            parsed = ParseTruePeak(text, got, &error);
        }
        QCOMPARE(parsed, ok);
        if (ok) {
            QVERIFY(error.isEmpty());
            QCOMPARE(got, value);
        } else {
            // The message quotes what was given.
            QVERIFY2(error.contains(QLatin1Char('"') + text + QLatin1Char('"')), qPrintable(error));
        }
    }

    void validate_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("peak");
        QTest::addColumn<int>("tags");
        QTest::addColumn<QString>("mentions");
        // The "album, edges" row sits on the lowest target and the highest peak. Each failing row
        // must name the setting at fault.
        QTest::newRow("defaults") << 0 << -18.0 << -1.0 << 0 << QString();
        QTest::newRow("album, edges") << 2 << -70.0 << 0.0 << 2 << QString();
        QTest::newRow("target too high") << 1 << -4.0 << -1.0 << 0 << "target";
        QTest::newRow("target nan") << 1 << double(NAN) << -1.0 << 0 << "target";
        QTest::newRow("peak too low") << 1 << -18.0 << -9.5 << 0 << "true-peak";
        QTest::newRow("peak infinite") << 1 << -18.0 << double(INFINITY) << 0 << "true-peak";
        QTest::newRow("mode out of list") << 3 << -18.0 << -1.0 << 0 << "loudness mode";
        QTest::newRow("tags out of list") << 0 << -18.0 << -1.0 << 9 << "ReplayGain";
    }
    void validate()
    {
        QFETCH(int, mode);
        QFETCH(double, target);
        QFETCH(double, peak);
        QFETCH(int, tags);
        QFETCH(QString, mentions);
        TLoudnessSettings s;
        s.LoudnessMode = TLoudnessMode(mode);
        s.LoudnessTarget = target;
        s.LoudnessTruePeak = peak;
        s.ReplayGainTags = TReplayGainTags(tags);
        const QString error = ValidateLoudnessSettings(s);
        QCOMPARE(error.isEmpty(), mentions.isEmpty());
        // For valid rows, mentions is empty, and every string contains the empty string.
        QVERIFY2(error.contains(mentions), qPrintable(error));
    }

    // The keys go to section ADDITIONAL after what is there; reading gives defaults for
    // what is missing or unreadable and limits numbers to their ranges.
    void profileKeys_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("peak");
        QTest::addColumn<int>("tags");
        // Out-of-range numbers are clamped, -100 to -70 and 3 to 0. Out-of-range or unreadable
        // enums fall back to off. Unreadable numbers take the defaults, -18 and -1.
        QTest::newRow("an older profile loads as off") << "[ADDITIONAL]\r\nParamOrder=0\r\n" << 0 << -18.0 << -1.0 << 0;
        QTest::newRow("all set") << "[ADDITIONAL]\r\nLoudnessMode=2\r\nLoudnessTarget=-23.5\r\nLoudnessTruePeak=-2\r\n"
                                    "ReplayGainTags=1\r\n"
                                 << 2 << -23.5 << -2.0 << 1;
        QTest::newRow("out of range") << "[ADDITIONAL]\r\nLoudnessMode=7\r\nLoudnessTarget=-100\r\nLoudnessTruePeak=3\r\n"
                                         "ReplayGainTags=-1\r\n"
                                      << 0 << -70.0 << 0.0 << 0;
        QTest::newRow("garbage") << "[ADDITIONAL]\r\nLoudnessMode=album\r\nLoudnessTarget=loud\r\nLoudnessTruePeak=nan\r\n"
                                    "ReplayGainTags=1x\r\n"
                                 << 0 << -18.0 << -1.0 << 0;
    }
    void profileKeys()
    {
        QFETCH(QString, section);
        QFETCH(int, mode);
        QFETCH(double, target);
        QFETCH(double, peak);
        QFETCH(int, tags);
        TIniFile ini;
        ini.loadFromText(section);
        // Whatever was loaded before does not leak into a profile that lacks the keys.
        TLoudnessSettings s{lmAlbum, -30, -3, rgAlbum};
        // Every field must be replaced, whether by the profile's value or by a default.
        ReadLoudnessProfileKeys(ini, s);
        QCOMPARE(int(s.LoudnessMode), mode);
        QCOMPARE(s.LoudnessTarget, target);
        QCOMPARE(s.LoudnessTruePeak, peak);
        QCOMPARE(int(s.ReplayGainTags), tags);
        QVERIFY(ValidateLoudnessSettings(s).isEmpty());

        // Written back to a file and read again, nothing changes, and older keys keep
        // their place before the new ones.
        QTemporaryDir dir;
        TIniFile out(dir.filePath(QStringLiteral("p.ini")));
        out.loadFromText(section);
        // Writes are directed to p.ini in the temporary folder.
        out.setFileName(dir.filePath(QStringLiteral("p.ini")));
        WriteLoudnessProfileKeys(out, s);
        QVERIFY(out.updateFile());
        const TIniFile back(dir.filePath(QStringLiteral("p.ini")));
        // again starts from other values, so the comparison proves that all four fields were read
        // back.
        TLoudnessSettings again{lmTrack, -40, -5, rgTrack};
        ReadLoudnessProfileKeys(back, again);
        QCOMPARE(again, s);
        const QStringList keys = back.keys(QStringLiteral("ADDITIONAL"));
        // The four loudness keys must be the last ones in ADDITIONAL, in this order.
        QCOMPARE(keys.mid(keys.size() - 4), (QStringList{"LoudnessMode", "LoudnessTarget", "LoudnessTruePeak", "ReplayGainTags"}));
        if (section.contains(QLatin1String("ParamOrder")))
            QCOMPARE(keys.first(), QStringLiteral("ParamOrder"));
    }

    // The texts' English defaults are the string table's, and a translated table reaches
    // every one of them.
    void textsFromStringTable()
    {
        // The list order matches the numbers !1 to !17 given below, so entry i must receive "!"
        // followed by i + 1.
        const QList<QString TLoudnessTexts::*> fields = {
            &TLoudnessTexts::BadMode, &TLoudnessTexts::BadReplayGainTags, &TLoudnessTexts::BadTarget,
            &TLoudnessTexts::BadTruePeak, &TLoudnessTexts::GainLowered, &TLoudnessTexts::Silence,
            &TLoudnessTexts::NotMeasurable, &TLoudnessTexts::MeasureFailed, &TLoudnessTexts::Aborted,
            &TLoudnessTexts::NoTagsInFormat, &TLoudnessTexts::TagsNotWritten, &TLoudnessTexts::MeasuringPhase,
            &TLoudnessTexts::GainApplied, &TLoudnessTexts::CopyRefused, &TLoudnessTexts::NoTagsInScript,
            &TLoudnessTexts::AlbumNotWhole, &TLoudnessTexts::ConvertedWithAlbum};
        // The struct's size, counted in QStrings, must equal the list's length. A field added
        // without being listed fails this, as long as every field is a QString.
        QCOMPARE(int(sizeof(TLoudnessTexts) / sizeof(QString)), int(fields.size()));
        const TLoudnessTexts defaults;
        const TLoudnessTexts english = LoudnessTextsFrom(TAppStrings());
        TAppStrings marked;
        marked.Own.msgLoudnessBadMode = QStringLiteral("!1");
        marked.Own.msgLoudnessBadReplayGain = QStringLiteral("!2");
        marked.Own.msgLoudnessBadTarget = QStringLiteral("!3");
        marked.Own.msgLoudnessBadTruePeak = QStringLiteral("!4");
        marked.Own.msgLoudnessGainLowered = QStringLiteral("!5");
        marked.Own.msgLoudnessSilence = QStringLiteral("!6");
        marked.Own.msgLoudnessNotMeasurable = QStringLiteral("!7");
        marked.Own.msgLoudnessMeasureFailed = QStringLiteral("!8");
        // Only the abort text comes from the Main table; all the others come from Own.
        marked.Main.Aborted = QStringLiteral("!9");
        marked.Own.msgLoudnessNoTags = QStringLiteral("!10");
        marked.Own.msgLoudnessTagsNotWritten = QStringLiteral("!11");
        marked.Own.stLoudnessMeasuring = QStringLiteral("!12");
        marked.Own.msgLoudnessGain = QStringLiteral("!13");
        marked.Own.msgLoudnessCopyRefused = QStringLiteral("!14");
        marked.Own.msgLoudnessNoTagsInScript = QStringLiteral("!15");
        marked.Own.msgLoudnessAlbumNotWhole = QStringLiteral("!16");
        marked.Own.msgLoudnessConvertedWithAlbum = QStringLiteral("!17");
        const TLoudnessTexts translated = LoudnessTextsFrom(marked);
        for (int i = 0; i < fields.size(); ++i) {
            QCOMPARE(english.*fields.at(i), defaults.*fields.at(i));
            // Each field must carry its own marked text, so a missing or swapped mapping fails.
            QCOMPARE(translated.*fields.at(i), QStringLiteral("!%1").arg(i + 1));
        }
    }
};

// The tests run under a QCoreApplication, with no display.
QTEST_GUILESS_MAIN(TestLoudnessRules)
#include "tst_loudness_rules.moc"

#pragma once

// What the engine needs a person for. The window answers with message boxes; an
// unattended run answers by its rules. The engine itself never shows anything.

#include <QString>
#include <QStringList>

#include <functional>

enum class TConversionMessage {
    FFmpegNotExists,     // nothing was converted
    OutputNaming,        // the output name could not be formed; the batch stopped
    CannotDeleteFile,    // a partial file the user wanted deleted is still there
    EncoderMissing,      // the FFmpeg in use lacks the encoder; nothing was converted
    ScriptRefused,       // the script may not be written to the chosen file; nothing was done
    LoudnessRefused,     // the loudness settings cannot be used (a stream copy); nothing was done
};

class IConversionRequests
{
public:
    virtual ~IConversionRequests() = default;
    // A warning to show; the engine does not wait for it.
    virtual void showMessage(TConversionMessage kind, const QString &text) = 0;
    // After an abort: delete the partial files (question is the DeleteUnfinished text
    // with the files filled in)? Call answer once, now or later; until then the batch
    // is not finished.
    virtual void askDeleteUnfinished(const QStringList &partialFiles, const QString &question,
                                     std::function<void(bool deleteThem)> answer) = 0;
};

// Answers without a person: messages are kept for the caller, the question gets the
// answer given here (an unattended run keeps partial files unless told otherwise).
class TUnattendedRequests : public IConversionRequests
{
public:
    explicit TUnattendedRequests(bool deletePartialFiles = false) : m_deletePartial(deletePartialFiles) {}
    void showMessage(TConversionMessage kind, const QString &text) override { m_messages << text; }
    void askDeleteUnfinished(const QStringList &, const QString &, std::function<void(bool)> answer) override
    {
        answer(m_deletePartial);
    }
    const QStringList &messages() const { return m_messages; }

private:
    bool m_deletePartial;
    QStringList m_messages;
};

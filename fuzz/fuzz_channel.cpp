// The instance channel's messages and answers: the same bytes give the same verdict however the
// socket cuts them, a complete hand-over's launch and paths encode to messages that read back the
// same (one message, to exactly these bytes), and an answer is read only as the exact encoding it
// gives, naming none but the paths sent; a reply only as its answer's frame, then the byte that
// says the word comes too late (after an answer that took the paths) or nothing.
#include "FuzzSupport.h"
#include "platform/process/InstanceMessage.h"

using instancemessage::Parser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the size of the pieces; the rest is the message.
  const int piece = 1 + data[0] % 64;
  const QByteArray message = fuzzsupport::Bytes(data + 1, size - 1);

  Parser whole;
  whole.Feed(message);
  Parser cut;
  for (qsizetype at = 0; at < message.size() && cut.Current() != Parser::State::Broken; at += piece)
    cut.Feed(QByteArrayView(message).sliced(at, std::min<qsizetype>(piece, message.size() - at)));

  if (whole.Current() != cut.Current()) fuzzsupport::Broken("the verdict does not depend on the pieces");
  if (whole.Paths() != cut.Paths()) fuzzsupport::Broken("the paths do not depend on the pieces");
  if (whole.Current() == Parser::State::Complete) {
    if (whole.TheLaunch() != cut.TheLaunch()) fuzzsupport::Broken("the launch does not depend on the pieces");
    const QByteArray encoded = instancemessage::Encode(whole.Paths(), whole.TheLaunch());
    const bool oneMessage = (uchar(message[instancemessage::kStartHeadBytes]) & 0x80) == 0;
    if (oneMessage && encoded != message) fuzzsupport::Broken("one message is its launch's and paths' encoding");
    Parser again;
    if (again.Feed(encoded) != Parser::State::Complete || again.Paths() != whole.Paths() ||
        again.TheLaunch() != whole.TheLaunch())
      fuzzsupport::Broken("the encoding reads back the same");
    if (whole.Paths().size() > instancemessage::kMaxHandOverPaths) fuzzsupport::Broken("the count is bounded");
  }

  // The answer to a hand-over of 64 times as many paths as the first byte says.
  const int64_t pathCount = 64 * int64_t(data[0]);
  if (const std::optional<instancemessage::Answer> answer = instancemessage::DecodeAnswer(message, pathCount)) {
    if (instancemessage::EncodeAnswer(*answer) != message) fuzzsupport::Broken("an answer is its encoding");
    for (const instancemessage::Refusal& refusal : answer->refused)
      if (int64_t(refusal.index) >= pathCount) fuzzsupport::Broken("an answer names only the paths sent");
  }
  if (const std::optional<instancemessage::Reply> reply = instancemessage::DecodeReply(message, pathCount)) {
    const QByteArray after = reply->tooLate ? QByteArray(1, instancemessage::kTooLate) : QByteArray();
    if (instancemessage::FrameAnswer(reply->answer) + after != message) fuzzsupport::Broken("a reply is its frame, then its end");
    if (reply->tooLate && !reply->answer.taken) fuzzsupport::Broken("only a taking comes too late");
  }
  return 0;
}

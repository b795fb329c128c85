// The instance channel's message parser: the same bytes give the same verdict however the socket
// cuts them, and a complete message is exactly the encoding of the paths it gave.
#include "FuzzSupport.h"
#include "platform/gui/InstanceMessage.h"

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
    if (instancemessage::Encode(whole.Paths()) != message) fuzzsupport::Broken("a message is its paths' encoding");
    if (whole.Paths().size() > qsizetype(instancemessage::kMaxPaths)) fuzzsupport::Broken("the count is bounded");
  }
  return 0;
}

// Stand-alone driver for fuzz targets when libFuzzer is not available.
// Runs the target on the files named on the command line, then on --runs=N
// pseudo-random inputs (fixed seed, so a failure repeats), mixing short and
// long inputs and inputs drawn from a small alphabet of "interesting" bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  long runs = 10000;
  unsigned seed = 12345;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--runs=", 7) == 0) {
      runs = std::atol(argv[i] + 7);
    } else if (std::strncmp(argv[i], "--seed=", 7) == 0) {
      seed = static_cast<unsigned>(std::atol(argv[i] + 7));
    } else {
      std::ifstream in(argv[i], std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
  }
  std::mt19937 rng(seed);
  static const char kAlphabet[] =
      "abcdefghijklmnopqrstuvwxyzACEGINSVZ0123456789^*#$@-F\t\x01\x80\xb0\xa1\xfe ";
  std::vector<uint8_t> buf;
  for (long r = 0; r < runs; ++r) {
    size_t len = (r % 10 == 0) ? rng() % 4096 : rng() % 128;
    buf.resize(len);
    bool textual = (rng() % 2) == 0;
    for (auto& b : buf) {
      b = textual ? static_cast<uint8_t>(kAlphabet[rng() % (sizeof kAlphabet - 1)])
                  : static_cast<uint8_t>(rng());
    }
    LLVMFuzzerTestOneInput(buf.data(), buf.size());
  }
  std::printf("fuzz driver: %ld random inputs, no fault\n", runs);
  return 0;
}

#pragma once
// Voice messages travel as AMR-NB files, while the recorder and the player work with WAV:
// these routines turn one into the other, one 20 ms frame at a time with fixed buffers,
// whatever the file's length. A conversion writes its target only when it succeeds: it
// writes a file beside the target and renames it over the target at the end, so a failed
// run leaves no file that could be taken for a converted one.
//
// AMR files are the magic "#!AMR\n" followed by frames (a header byte, then the payload
// its frame type announces). The WAV files written have a 48-byte header: a 20-byte format
// chunk (8 kHz, mono, 16 bits, 4 reserved bytes), then "data".

#include <cstdint>
#include <cstdio>
#include <string>

// The longest voice a file may decode to, in 20 ms frames (an hour): a file of 1-byte
// "no data" frames would otherwise turn 100 MB into 32 GB of samples.
inline constexpr std::int64_t kMaxVoiceFrames = 3600 * 50;

// Decodes the AMR file into a WAV file; the number of frames written, 0 on failure (no
// magic, no frame, too long, a file that cannot be read or written).
int amrFileToWavFile(const char* amrPath, const char* wavPath);
// Encodes a PCM WAV file of `channels` (1, 2) and `bitsPerSample` (8, 16) at 8 kHz into
// an AMR file at 12.2 kbit/s; the number of frames written, 0 on failure (a file of
// another format, no "data" chunk, less than one frame of samples).
int wavFileToAmrFile(const char* wavPath, const char* amrPath, int channels, int bitsPerSample);
// Writes the 48-byte header for `frames` frames of 160 samples at the file's position.
void writeWavHeader(std::FILE* file, int frames);
// 1 when the file begins with "ID3" (an MP3's tag), or with the AMR magic; else 0, also
// for a file that is shorter or cannot be opened.
int fileHasId3Tag(const char* path);
int fileHasAmrMagic(const char* path);

class EMVoiceConverter {
 public:
  // 0 when at least one frame was written, else 1. Paths that are not plain ASCII fail.
  static int amrToWav(const std::string& amrPath, const std::string& wavSavePath);
  static int wavToAmr(const std::string& wavPath, const std::string& amrSavePath);
  // 1 when the file carries the tag or the magic, else 0.
  static int isMP3File(const std::string& path);
  static int isAMRFile(const std::string& path);
};

#pragma once
// How the IM client stores a picture for sending: the JPEG quality, 0 to 1.

struct ChatImageOptions {
  double compressionQuality = 1.0;
};

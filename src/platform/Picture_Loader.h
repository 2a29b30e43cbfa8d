#pragma once
// The one picture loader of the program: every window that shows a picture from the data folders
// (option rows, injectors, logos) loads it here. JPEG goes to libjpeg directly, with an error manager
// that returns to us instead of ending the process; PNG and the rest go through Qt's image reader.
// A missing, empty, truncated or corrupt file gives a null image, never a crash.
#include <QImage>
#include <string>

namespace platform {

// Loads the picture at path. Null image when the file is missing or unreadable, or its data is not
// a whole, valid picture.
QImage Load_Picture(const std::string& path);

// Decodes a picture held in memory; the format is told from its first bytes, not from a file name.
QImage Decode_Picture(const std::string& bytes);

// JPEG only, through libjpeg. Any libjpeg error or corrupt-data warning (a truncated file, a bad
// Huffman code) gives a null image.
QImage Decode_Jpeg(const std::string& bytes);

} // namespace platform

// The memory file and the archive over it.
//
// Malformed input policy: the archive reads through the platform's checked
// reader (platform/byte_reader.h), so it never reads outside the buffer. A
// value or block that runs past the end throws EndOfFile before anything is
// copied; a string length is checked against the bytes that remain before any
// memory is reserved for it, so a corrupt length cannot ask for gigabytes.
#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/framework.h"

namespace platform {

MemFile::MemFile(const void* data, std::size_t size) {
  if (data && size) bytes_.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
}

std::size_t MemFile::Read(void* out, std::size_t n) {
  std::size_t count = std::min(n, Remaining());
  if (count) std::memcpy(out, bytes_.data() + pos_, count);
  pos_ += count;
  return count;
}

void MemFile::Write(const void* data, std::size_t n) {
  if (n == 0) return;
  if (n > bytes_.max_size() - pos_) throw std::length_error("memory file too large");
  if (pos_ + n > bytes_.size()) bytes_.resize(pos_ + n);
  std::memcpy(bytes_.data() + pos_, data, n);
  pos_ += n;
}

std::size_t MemFile::Seek(std::size_t position) {
  pos_ = std::min(position, bytes_.size());
  return pos_;
}

void Archive::Read(void* out, std::size_t n) {
  if (!IsLoading()) throw ArchiveException(ArchiveException::Cause::WriteOnly, "archive is storing");
  // The archive's face on the checked reader: the same bytes, from the file's
  // position; a read that fails leaves both the value and the position as
  // they were.
  ByteReader bytes(file_.Bytes().data(), file_.GetLength());
  if (!bytes.Seek(file_.GetPosition()) || !bytes.Read(out, n)) {
    throw ArchiveException(ArchiveException::Cause::EndOfFile, "read past the end of the data");
  }
  file_.Seek(bytes.Position());
}

void Archive::Write(const void* data, std::size_t n) {
  if (!IsStoring()) throw ArchiveException(ArchiveException::Cause::ReadOnly, "archive is loading");
  file_.Write(data, n);
}

std::string Archive::ReadString() {
  std::size_t length;
  BYTE b;
  *this >> b;
  if (b < 0xFF) {
    length = b;
  } else {
    WORD w;
    *this >> w;
    if (w == 0xFFFE) throw ArchiveException(ArchiveException::Cause::BadFormat, "wide string in archive");
    if (w < 0xFFFF) {
      length = w;
    } else {
      DWORD d;
      *this >> d;
      if (d == 0xFFFFFFFF) throw ArchiveException(ArchiveException::Cause::BadFormat, "string length out of range");
      length = d;
    }
  }
  if (length > file_.Remaining()) throw ArchiveException(ArchiveException::Cause::EndOfFile, "string runs past the end of the data");
  std::string s(length, '\0');
  Read(s.data(), length);
  return s;
}

void Archive::WriteString(const std::string& s) {
  const std::size_t n = s.size();
  if (n < 0xFF) {
    *this << static_cast<BYTE>(n);
  } else if (n < 0xFFFE) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
  } else if (n < 0xFFFFFFFFu) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(n);
  } else {
    throw ArchiveException(ArchiveException::Cause::BadFormat, "string too long for the archive");
  }
  Write(s.data(), n);
}

DWORD Archive::ReadCount() {
  WORD w;
  *this >> w;
  if (w != 0xFFFF) return w;
  DWORD d;
  *this >> d;
  return d;
}

void Archive::WriteCount(DWORD count) {
  if (count < 0xFFFF) {
    *this << static_cast<WORD>(count);
  } else {
    *this << static_cast<WORD>(0xFFFF) << count;
  }
}

}  // namespace platform

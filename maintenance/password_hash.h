#pragma once
// The lock password: held in a buffer that is wiped when it goes, hashed with Argon2id
// (libsodium's crypto_pwhash_str, interactive limits) into one text that names the
// function and carries its parameters, salt and hash, e.g.
//   $argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>
// That text (97 characters) is what the lock table's PWHASH (text(100)) keeps.

#include <string>
#include <string_view>

#include "data/status.h"

namespace tobrin {

// Passwords are case-sensitive and at most this many characters long.
inline constexpr int kMaxPasswordLength = 10;

// A password in UTF-8, wiped from memory when it goes out of scope and never copied.
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string_view text);
  ~Secret();
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;

  // Replaces the text, wiping the old one first.
  void assign(std::string_view text);
  std::string_view view() const { return text_; }
  bool empty() const { return text_.empty(); }
  bool operator==(const Secret& other) const;

 private:
  void wipe();
  std::string text_;
};

// The hash text of a password, with a fresh random salt.
Result<std::string> hashPassword(const Secret& password);
// Whether the password is the one behind a hash text; false for a hash text that does not
// read as one.
bool passwordMatchesHash(const Secret& password, const std::string& hash);
// Compares in a time that does not depend on where the texts first differ.
bool sameSecret(std::string_view typed, std::string_view stored);

}  // namespace tobrin

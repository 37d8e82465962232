/*
 * Holds passwords in a string that is overwritten before it is reused or freed, and hashes and
 * checks them with libsodium. Both hashing functions start the library through ready() first and
 * fail when it cannot start.
 */
#include "maintenance/password_hash.h"

#include <sodium.h>

namespace tobrin {
namespace {

// sodium_init returns 0 the first time, 1 when it already ran and -1 on failure, so calling it
// repeatedly is fine.
bool ready() { return sodium_init() >= 0; }

}  // namespace

Secret::Secret(std::string_view text) : text_(text) {}

Secret::~Secret() { wipe(); }

void Secret::assign(std::string_view text) {
  // Has to come first: a longer text can make the string reallocate and free the old buffer with
  // the earlier password still in it.
  wipe();
  text_.assign(text);
}

// The string's own buffer, including any spare capacity, is what held the characters.
void Secret::wipe() {
  if (text_.capacity() > 0) sodium_memzero(text_.data(), text_.capacity());
  text_.clear();
}

bool Secret::operator==(const Secret& other) const { return sameSecret(view(), other.view()); }

Result<std::string> hashPassword(const Secret& password) {
  if (!ready()) return Status::Error("The password cannot be protected: the hashing library did not start.");
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.view().data(), password.view().size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    return Status::Error("The password cannot be protected: not enough memory to hash it.");
  return std::string(out);
}

bool passwordMatchesHash(const Secret& password, const std::string& hash) {
  // crypto_pwhash_STRBYTES counts the terminating zero, so a hash has to be shorter than that.
  if (!ready() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.view().data(), password.view().size()) == 0;
}

bool sameSecret(std::string_view typed, std::string_view stored) {
  // sodium_memcmp takes a single length for both sides, so unequal sizes must be turned away
  // before it.
  if (typed.size() != stored.size()) return false;
  if (typed.empty()) return true;
  return sodium_memcmp(typed.data(), stored.data(), typed.size()) == 0;
}

}  // namespace tobrin

# Sourced by program tests that run the program as a user who is not root: a throwaway account
# with a home folder of the test's own, made with the system's own tools and removed again.
# Needs root; `throwaway_account` returns 77 (ctest's skip), saying why, where it cannot make one.

# throwaway_account NAME HOME [FULL_NAME]: makes the account (HOME is created, owned by it); the
# full name goes into the account's comment (GECOS) field.
throwaway_account() {
  if [ "$(id -u)" != 0 ]; then echo "skipped: needs root to make a throwaway account"; return 77; fi
  local tool
  for tool in useradd userdel setpriv; do
    command -v "$tool" >/dev/null || { echo "skipped: needs $tool"; return 77; }
  done
  useradd --no-create-home --home-dir "$2" --shell /bin/sh --comment "${3:-}" "$1" ||
    { echo "skipped: useradd could not make a throwaway account"; return 77; }
  mkdir -p "$2"
  chown "$1:" "$2"
}

# remove_throwaway_account NAME: for the test's exit trap; quiet when there is none.
remove_throwaway_account() { userdel "$1" >/dev/null 2>&1 || true; }

# as_account NAME COMMAND...: runs the command as the account, with its own groups only.
as_account() {
  local name=$1
  shift
  setpriv --reuid="$name" --regid="$name" --init-groups "$@"
}

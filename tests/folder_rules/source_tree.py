"""The repository's files as the folder rules see them: the sources to check, the headers an
include can name, and the README.md that governs each folder. Paths are "/"-separated and relative
to the repository root; hidden folders and build folders (those holding a CMakeCache.txt) are left
out."""
import os
import posixpath

SOURCE_ENDINGS = (".h", ".cpp")
HEADER_ENDING = ".h"
# A header the build generates from NAME.h.in (configure_file) counts as NAME.h in the template's
# folder, so that an include of it resolves like any other.
TEMPLATE_ENDING = ".h.in"


class Tree:
    def __init__(self, root):
        self.root = root
        self.sources = []
        self.headers = set()
        self.readme_folders = set()
        self._by_name = {}
        for folder, subfolders, names in os.walk(root):
            subfolders[:] = sorted(
                d for d in subfolders if not d.startswith(".")
                and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
            here = os.path.relpath(folder, root).replace(os.sep, "/")
            here = "" if here == "." else here
            for name in sorted(names):
                path = posixpath.join(here, name)
                if name == "README.md":
                    self.readme_folders.add(here)
                if name.endswith(SOURCE_ENDINGS):
                    self.sources.append(path)
                if name.endswith(TEMPLATE_ENDING):
                    path = path[:-len(".in")]
                if path.endswith(HEADER_ENDING):
                    self.headers.add(path)
                    self._by_name.setdefault(posixpath.basename(path), []).append(path)

    def readme(self, folder):
        return posixpath.join(folder, "README.md")

    def governing(self, path):
        """The folder whose README.md governs the file: the nearest one up from the file's own
        folder, or None."""
        folder = posixpath.dirname(path)
        while True:
            if folder in self.readme_folders:
                return folder
            if not folder:
                return None
            folder = posixpath.dirname(folder)

    def resolve(self, name, including):
        """The headers an `#include "name"` of the file `including` may mean, as the compiler
        looks: the including file's folder, then the repository root, then the build's include
        directories, which may be any folder of the tree (so every header whose path ends in
        the name)."""
        for base in (posixpath.dirname(including), ""):
            path = posixpath.normpath(posixpath.join(base, name))
            if path in self.headers:
                return [path]
        return [path for path in self._by_name.get(posixpath.basename(name), [])
                if path.endswith("/" + name)]

    def exists(self, path):
        """Whether a May use entry names a folder (ending in "/") or a header of the tree."""
        if path.endswith("/"):
            return os.path.isdir(os.path.join(self.root, path))
        return path in self.headers or os.path.isfile(os.path.join(self.root, path))

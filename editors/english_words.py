"""How editors colour the English words that the packs translate into.

Each English value of a pack belongs to one kind of word; the kind gives the
TextMate scope (as the C and C++ grammars of VS Code name that kind) and the
group of Vim's own C and C++ syntax. A native word is coloured as its English
word is. Words that an editor leaves plain (most library names in Vim) have
no group there, and their native words stay plain too.

The Vim groups are those that Vim's syntax/c.vim and syntax/cpp.vim give the
English words; tests/editors/vim_syntax_test.sh checks every entry against
the Vim on the machine.
"""

# kind: (TextMate scope, without the word and the language suffix)
SCOPES = {
    "control": "keyword.control",
    "exception": "keyword.control.exception",
    "primitive": "storage.type.built-in.primitive",
    "declaration": "storage.type",
    "typedef": "keyword.other.typedef",
    "modifier": "storage.modifier",
    "access": "storage.type.modifier.access",
    "operator": "keyword.operator",
    "assertion": "keyword.other.static_assert",
    "this": "variable.language",
    "literal": "constant.language",
    "macro": "support.constant",
    "stream": "support.variable",
    "directive": "keyword.control.directive",
    "function": "support.function",
    "main": "entity.name.function",
    "type": "support.type",
    "namespace": "entity.name.namespace",
    "member": "variable.other.member",
}

# English word: (kind, Vim group in C, Vim group in C++); "" where Vim
# leaves the word plain.
WORDS = {
    # Control flow.
    "if": ("control", "cConditional", "cConditional"),
    "else": ("control", "cConditional", "cConditional"),
    "switch": ("control", "cConditional", "cConditional"),
    "case": ("control", "cLabel", "cLabel"),
    "default": ("control", "cLabel", "cLabel"),
    "for": ("control", "cRepeat", "cRepeat"),
    "while": ("control", "cRepeat", "cRepeat"),
    "do": ("control", "cRepeat", "cRepeat"),
    "break": ("control", "cStatement", "cStatement"),
    "continue": ("control", "cStatement", "cStatement"),
    "return": ("control", "cStatement", "cStatement"),
    "goto": ("control", "cStatement", "cStatement"),
    "asm": ("control", "cStatement", "cStatement"),
    "co_await": ("control", "", "cppStatement"),
    "co_return": ("control", "", "cppStatement"),
    "co_yield": ("control", "", "cppStatement"),
    "try": ("exception", "", "cppExceptions"),
    "catch": ("exception", "", "cppExceptions"),
    "throw": ("exception", "", "cppExceptions"),
    "noexcept": ("exception", "", "cppExceptions"),
    # Types.
    "int": ("primitive", "cType", "cType"),
    "char": ("primitive", "cType", "cType"),
    "short": ("primitive", "cType", "cType"),
    "long": ("primitive", "cType", "cType"),
    "float": ("primitive", "cType", "cType"),
    "double": ("primitive", "cType", "cType"),
    "void": ("primitive", "cType", "cType"),
    "signed": ("primitive", "cType", "cType"),
    "unsigned": ("primitive", "cType", "cType"),
    "bool": ("primitive", "cType", "cppType"),
    "wchar_t": ("primitive", "cType", "cppType"),
    "char8_t": ("primitive", "", "cppType"),
    "char16_t": ("primitive", "cType", "cType"),
    "char32_t": ("primitive", "cType", "cType"),
    "auto": ("primitive", "cStorageClass", "cppType"),
    "_Bool": ("primitive", "cType", "cType"),
    "_Complex": ("primitive", "cType", "cType"),
    "_Imaginary": ("primitive", "cType", "cType"),
    "_BitInt": ("primitive", "", ""),
    "_Decimal32": ("primitive", "", ""),
    "_Decimal64": ("primitive", "", ""),
    "_Decimal128": ("primitive", "", ""),
    "size_t": ("type", "cType", "cType"),
    "FILE": ("type", "cType", "cType"),
    "string": ("type", "", ""),
    "vector": ("type", "", ""),
    "map": ("type", "", ""),
    "set": ("type", "", ""),
    "pair": ("type", "", ""),
    "array": ("type", "", ""),
    # Declarations.
    "struct": ("declaration", "cStructure", "cStructure"),
    "union": ("declaration", "cStructure", "cStructure"),
    "enum": ("declaration", "cStructure", "cStructure"),
    "class": ("declaration", "", "cppStructure"),
    "typename": ("declaration", "", "cppStructure"),
    "template": ("declaration", "", "cppStructure"),
    "namespace": ("declaration", "", "cppStructure"),
    "concept": ("declaration", "", "cppStructure"),
    "typedef": ("typedef", "cTypedef", "cTypedef"),
    "using": ("declaration", "", "cppStatement"),
    "friend": ("modifier", "", "cppStatement"),
    # Qualifiers and storage.
    "const": ("modifier", "cStorageClass", "cStorageClass"),
    "volatile": ("modifier", "cStorageClass", "cStorageClass"),
    "static": ("modifier", "cStorageClass", "cStorageClass"),
    "extern": ("modifier", "cStorageClass", "cStorageClass"),
    "register": ("modifier", "cStorageClass", "cStorageClass"),
    "restrict": ("modifier", "cStorageClass", ""),
    "inline": ("modifier", "cStorageClass", "cppModifier"),
    "thread_local": ("modifier", "cStorageClass", "cppStorageClass"),
    "_Thread_local": ("modifier", "cStorageClass", "cStorageClass"),
    "alignas": ("modifier", "cStorageClass", "cStorageClass"),
    "_Alignas": ("modifier", "cStorageClass", "cStorageClass"),
    "_Atomic": ("modifier", "cStorageClass", "cStorageClass"),
    "_Noreturn": ("modifier", "cStorageClass", "cStorageClass"),
    "constexpr": ("modifier", "", "cppStorageClass"),
    "consteval": ("modifier", "", "cppStorageClass"),
    "constinit": ("modifier", "", "cppStorageClass"),
    "mutable": ("modifier", "", "cppStorageClass"),
    "decltype": ("operator", "", "cppStorageClass"),
    "explicit": ("modifier", "", "cppModifier"),
    "virtual": ("modifier", "", "cppModifier"),
    "export": ("modifier", "", "cppModule"),
    "public": ("access", "", "cppAccess"),
    "private": ("access", "", "cppAccess"),
    "protected": ("access", "", "cppAccess"),
    # Operators written as words.
    "sizeof": ("operator", "cOperator", "cOperator"),
    "alignof": ("operator", "cOperator", "cOperator"),
    "_Alignof": ("operator", "cOperator", "cOperator"),
    "_Generic": ("operator", "cOperator", "cOperator"),
    "typeof": ("operator", "", ""),
    "typeof_unqual": ("operator", "", ""),
    "static_assert": ("assertion", "cOperator", "cOperator"),
    "_Static_assert": ("assertion", "cOperator", "cOperator"),
    "typeid": ("operator", "", "cppOperator"),
    "operator": ("operator", "", "cppOperator"),
    "requires": ("operator", "", "cppStatement"),
    "new": ("operator", "", "cppStatement"),
    "delete": ("operator", "", "cppStatement"),
    "and": ("operator", "", "cppOperator"),
    "or": ("operator", "", "cppOperator"),
    "not": ("operator", "", "cppOperator"),
    "xor": ("operator", "", "cppOperator"),
    "bitand": ("operator", "", "cppOperator"),
    "bitor": ("operator", "", "cppOperator"),
    "compl": ("operator", "", "cppOperator"),
    "and_eq": ("operator", "", "cppOperator"),
    "or_eq": ("operator", "", "cppOperator"),
    "xor_eq": ("operator", "", "cppOperator"),
    "not_eq": ("operator", "", "cppOperator"),
    "static_cast": ("operator", "", "cppCast"),
    "const_cast": ("operator", "", "cppCast"),
    "dynamic_cast": ("operator", "", "cppCast"),
    "reinterpret_cast": ("operator", "", "cppCast"),
    "this": ("this", "", "cppStatement"),
    # Constants.
    "true": ("literal", "cConstant", "cppBoolean"),
    "false": ("literal", "cConstant", "cppBoolean"),
    "nullptr": ("literal", "", "cppConstant"),
    "NULL": ("literal", "cConstant", "cConstant"),
    "EOF": ("macro", "cConstant", "cConstant"),
    "EXIT_SUCCESS": ("macro", "cConstant", "cConstant"),
    "EXIT_FAILURE": ("macro", "cConstant", "cConstant"),
    "stdin": ("stream", "cConstant", "cConstant"),
    "stdout": ("stream", "cConstant", "cConstant"),
    "stderr": ("stream", "cConstant", "cConstant"),
    "cout": ("stream", "", ""),
    "cin": ("stream", "", ""),
    "cerr": ("stream", "", ""),
    "endl": ("stream", "", ""),
    # Preprocessor.
    "#include": ("directive", "cInclude", "cInclude"),
    "#define": ("directive", "cDefine", "cDefine"),
    "#undef": ("directive", "cDefine", "cDefine"),
    "#if": ("directive", "cPreCondit", "cPreCondit"),
    "#ifdef": ("directive", "cPreCondit", "cPreCondit"),
    "#ifndef": ("directive", "cPreCondit", "cPreCondit"),
    "#elif": ("directive", "cPreCondit", "cPreCondit"),
    "#elifdef": ("directive", "", ""),
    "#elifndef": ("directive", "", ""),
    "#else": ("directive", "cPreConditMatch", "cPreConditMatch"),
    "#endif": ("directive", "cPreConditMatch", "cPreConditMatch"),
    "#error": ("directive", "cPreProc", "cPreProc"),
    "#warning": ("directive", "cPreProc", "cPreProc"),
    "#pragma": ("directive", "cPreProc", "cPreProc"),
    "#line": ("directive", "cPreProc", "cPreProc"),
    "#embed": ("directive", "", ""),
    "defined": ("directive", "cPreCondit", "cPreCondit"),
    # The library.
    "main": ("main", "", ""),
    "std": ("namespace", "", ""),
    "first": ("member", "", ""),
    "second": ("member", "", ""),
}
for _name in (
    "printf scanf puts putchar getchar fprintf sprintf snprintf fopen fclose fgets fputs "
    "malloc calloc realloc free exit strlen strcpy strcmp strcat memcpy memset fputc fgetc "
    "fread fwrite begin end push_back size empty clear insert erase find "
    "fscanf sscanf strncpy strncmp strchr strstr memmove memcmp abs rand srand time atoi "
    "qsort assert getline to_string sort swap min max"
).split():
    WORDS[_name] = ("function", "", "")

if __name__ == "__main__":
    # The tables as JSON, for the editor tests.
    import json
    print(json.dumps({"scopes": SCOPES, "words": WORDS}, ensure_ascii=False))

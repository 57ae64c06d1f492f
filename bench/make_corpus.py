#!/usr/bin/env python3
"""Writes the benchmark corpus: C source written in Russian, and the rule files.

Everything is derived from one seed, so the same arguments always give the
same bytes. Files written into OUT_DIR:

  corpus.utf8.c, corpus.cp1251.c   the same source of about --size bytes
                                   (counted in UTF-8), a third of its lines
                                   ending in CR LF
  mem.utf8.c                       a smaller source (--memory-size) for the
                                   memory comparison
  small/NNNN.c                     --small-count files of about --small-size
                                   bytes each (UTF-8)
  ru.def, ru-1251.def              the Russian rules, output in the input's
                                   encoding (line 2 empty) and in CP1251
                                   (line 2 ".1251")
  large.def, large-1251.def        10,000 word rules and 1,000 character
                                   rules: the Russian ones, placed last, after
                                   fillers whose keys never occur as words of
                                   the corpus, so the output is unchanged
  probe.def, probe-1251.def        one character rule, for checking which
                                   encodings the program under test supports
  corpus.txt                       what was generated, for the results file

The source mixes directives, declarations, functions, statements, numbers
and operators with comments and string and character literals holding
Russian text. Its keywords and library names are the word rules' keys; its
identifiers are Russian stems joined by underscores, some with digits.

Rules: with --pack FILE (a definition file, UTF-8 with BOM or UTF-16LE) its
rules are used, and the keywords of the corpus are looked up by their C
value there; otherwise a built-in set of 100 word rules and the 66 Cyrillic
letters as character rules stands in.

Usage: make_corpus.py OUT_DIR [--size 50M] [--seed 7] [--pack FILE]
                      [--small-count 1000] [--small-size 4K] [--memory-size 1M]
"""
import argparse
import os
import random
import sys

# Built-in Russian word rules: key, C value. Exactly 100.
BUILTIN_WORDS = [
    # directives
    ("#включить", "#include"), ("#определить", "#define"), ("#если", "#if"),
    ("#еслиопр", "#ifdef"), ("#еслинеопр", "#ifndef"), ("#иначе", "#else"),
    ("#иначеесли", "#elif"), ("#конецесли", "#endif"), ("#отменить", "#undef"),
    ("#прагма", "#pragma"), ("#ошибка", "#error"),
    # keywords
    ("авто", "auto"), ("прервать", "break"), ("случай", "case"), ("сим", "char"),
    ("константа", "const"), ("продолжить", "continue"), ("поумолчанию", "default"),
    ("делать", "do"), ("двойное", "double"), ("иначе", "else"), ("перечисление", "enum"),
    ("внешнее", "extern"), ("плавающее", "float"), ("для", "for"), 
    ("если", "if"), ("встроенное", "inline"), ("цел", "int"), ("длинное", "long"),
    ("вернуть", "return"),
    ("короткое", "short"), ("знаковое", "signed"), ("размер", "sizeof"),
    ("статическое", "static"), ("структура", "struct"), ("переключатель", "switch"),
    ("типопр", "typedef"), ("объединение", "union"), ("беззнаковое", "unsigned"),
    ("пусто", "void"), ("изменчивое", "volatile"), ("пока", "while"),
    ("логическое", "bool"), ("истина", "true"), ("ложь", "false"), ("НОЛЬ", "NULL"),
    # types and library
    ("главная", "main"), ("печатьф", "printf"), ("фпечатьф", "fprintf"),
    ("спечатьф", "sprintf"), ("снпечатьф", "snprintf"), ("сканф", "scanf"),
    ("вывести", "puts"), ("вывсим", "putchar"), ("взятьсим", "getchar"),
    ("выделить", "malloc"), ("перевыделить", "realloc"), ("освободить", "free"),
    ("обнулвыделить", "calloc"), ("длинастр", "strlen"), ("копстр", "strcpy"),
    ("сравнстр", "strcmp"), ("сцепстр", "strcat"), ("коппам", "memcpy"),
    ("заппам", "memset"), ("откфайл", "fopen"),
    ("закфайл", "fclose"), ("читфайл", "fread"), ("пишфайл", "fwrite"),
    ("фвзятьстр", "fgets"), ("фвывести", "fputs"), ("выход", "exit"),
    ("модуль", "abs"), ("корень", "sqrt"), ("синус", "sin"), ("косинус", "cos"),
    ("степень", "pow"), ("пол", "floor"), ("потолок", "ceil"), ("случчисло", "rand"),
    ("время", "time"), ("утверждать", "assert"),
    ("ФАЙЛ", "FILE"), ("КФ", "EOF"), ("стдвывод", "stdout"), ("стдошибка", "stderr"),
    ("стдввод", "stdin"), ("размт", "size_t"), ("цел8", "int8_t"), ("цел16", "int16_t"),
    ("цел32", "int32_t"), ("цел64", "int64_t"), ("бцел8", "uint8_t"),
    ("бцел16", "uint16_t"), ("бцел32", "uint32_t"), ("бцел64", "uint64_t"),
    ("вцел", "atoi"), ("упорядочить", "qsort"), ("цифра", "isdigit"),
    ("буква", "isalpha"),
]
assert len(BUILTIN_WORDS) == 100, len(BUILTIN_WORDS)

# The 33 Russian letters, lower case, with a Latin spelling fit for identifiers.
LETTERS = [
    ("а", "a"), ("б", "b"), ("в", "v"), ("г", "g"), ("д", "d"), ("е", "e"), ("ё", "yo"),
    ("ж", "zh"), ("з", "z"), ("и", "i"), ("й", "j"), ("к", "k"), ("л", "l"), ("м", "m"),
    ("н", "n"), ("о", "o"), ("п", "p"), ("р", "r"), ("с", "s"), ("т", "t"), ("у", "u"),
    ("ф", "f"), ("х", "kh"), ("ц", "ts"), ("ч", "ch"), ("ш", "sh"), ("щ", "shch"),
    ("ъ", "jh"), ("ы", "y"), ("ь", "j"), ("э", "eh"), ("ю", "yu"), ("я", "ya"),
]


def builtin_chars():
    rules = []
    for letter, latin in LETTERS:
        rules.append((letter, latin))
        rules.append((letter.upper(), latin[0].upper() + latin[1:]))
    assert len(rules) == 66
    return rules


# Stems for identifiers.
STEMS = """
буфер строка счётчик индекс размер длина ширина высота глубина точка узел список
элемент значение ключ таблица массив очередь стек дерево корень лист ветвь путь имя
файл поток блок байт слово символ число сумма итог результат ошибка код флаг режим
состояние событие сигнал таймер время дата год месяц день час минута секунда шаг
начало конец позиция смещение адрес указатель ссылка память куча запись чтение
ввод вывод данные заголовок тело поле тип класс объект модуль пакет сеть порт
сервер клиент запрос ответ сообщение текст формат шаблон образец фильтр правило
условие цикл номер предел минимум максимум среднее доля процент курс цена товар
склад заказ покупатель продавец счёт баланс налог скидка платёж банк карта
пользователь пароль доступ права группа роль сессия окно экран кнопка меню цвет
шрифт рисунок линия круг квадрат угол вектор матрица строй столбец ряд ячейка
копия образ кэш хеш сортировка поиск слияние разбор лексема токен выражение
оператор операнд переменная константа функция параметр аргумент вызов возврат
""".split()

# Words for comments and string literals.
PROSE = """
и в не на что с по для это как из от к до за при о же то все так его но да
вы мы он она они был была было были есть быть если когда чтобы потому только уже
ещё можно нужно нельзя надо здесь там тут где всегда никогда иногда сначала потом
затем после перед между через под над около снова опять очень слишком более менее
функция возвращает значение строку число ошибку файл буфер память указатель массив
проверяем вычисляем считаем читаем пишем открываем закрываем освобождаем выделяем
ищем сортируем копируем сравниваем обновляем сбрасываем переводим разбираем
длина размер индекс конец начало список элемент узел дерево ключ таблица запись
пустой полный первый последний следующий предыдущий новый старый текущий общий
входной выходной временный постоянный внешний внутренний верхний нижний левый правый
данные результат условие цикл вызов параметр аргумент тип поле структура объект
пользователь сервер клиент запрос ответ сообщение время дата счётчик предел шаг
""".split()

LATIN_NAMES = ("i j k n len buf ptr tmp idx cnt size data node next prev head tail "
               "key val res err pos off x y z w h").split()

OPERATORS = ["+", "-", "*", "/", "%", "<<", ">>", "&", "|", "^"]
COMPARE = ["==", "!=", "<", ">", "<=", ">="]
FORMATS = ["%d", "%s", "%u", "%ld", "%zu", "%x", "%c", "%.2f", "%5d", "%-10s"]
ESCAPES = ["\\n", "\\t", "\\\"", "\\\\", "\\n"]
PUNCT = [",", ",", ".", ":", ";", " —", "!", "?"]


def parse_size(text):
    units = {"K": 1 << 10, "M": 1 << 20, "G": 1 << 30}
    text = text.strip().upper().rstrip("B").rstrip("I")
    if text and text[-1] in units:
        return int(float(text[:-1]) * units[text[-1]])
    return int(text)


def read_definition(path):
    """Rules of a definition file: (title line, [(key, value), ...])."""
    data = open(path, "rb").read()
    if data.startswith(b"\xff\xfe"):
        text = data[2:].decode("utf-16-le")
    elif data.startswith(b"\xef\xbb\xbf"):
        text = data[3:].decode("utf-8")
    else:
        text = data[2:].decode("utf-8")  # the first two bytes are skipped
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    rules, rest, i = [], lines[2:], 0
    while i < len(rest):
        if rest[i] == "":
            i += 1
            continue
        if i + 1 >= len(rest) or rest[i + 1] == "":
            sys.exit(f"{path}: a key without a value")
        rules.append((rest[i], rest[i + 1]))
        i += 2
    return (lines[0] if lines else ""), rules


def write_definition(path, title, line2, rules):
    lines = [title, line2] + [line for rule in rules for line in rule]
    with open(path, "wb") as out:
        out.write(b"\xef\xbb\xbf" + "\r\n".join(lines).encode("utf-8") + b"\r\n")


class source_writer:
    """Generates C source in Russian, one top-level item at a time."""

    def __init__(self, rng, words):
        self.rng = rng
        by_value = {}
        for key, value in words:
            by_value.setdefault(value, key)  # the first rule of a value decides
        self.kw = lambda c: by_value.get(c, c)
        self.keys = [key for key, _ in words]
        self.types = [self.kw(t) for t in ("int", "char", "double", "long", "unsigned", "float",
                                           "size_t", "int32_t", "uint8_t", "int64_t")]
        self.calls = [self.kw(f) for f in ("printf", "strlen", "memcpy", "malloc", "free",
                                           "fopen", "fclose", "fgets", "puts", "abs", "sqrt",
                                           "pow", "rand", "strcmp", "memset", "qsort",
                                           "isdigit", "isalpha", "atoi", "fprintf")]
        self.names = []  # identifiers of the current function

    # -- small pieces ---------------------------------------------------
    def ident(self):
        r = self.rng.random()
        if r < 0.06:
            return self.rng.choice(LATIN_NAMES)
        parts = [self.rng.choice(STEMS) for _ in range(self.rng.choice((1, 1, 2, 2, 2, 3)))]
        name = "_".join(parts)
        if r < 0.25:
            name += str(self.rng.randrange(1, 100))
        elif r < 0.30:
            name = "_" + name
        return name

    def macro_name(self):
        return "_".join(self.rng.choice(STEMS).upper() for _ in range(self.rng.choice((1, 2, 2, 3))))

    def number(self):
        r = self.rng.random()
        if r < 0.55:
            return str(self.rng.randrange(0, 1000))
        if r < 0.70:
            return "0x%X" % self.rng.randrange(0, 1 << 16)
        if r < 0.85:
            return "%d.%d" % (self.rng.randrange(0, 100), self.rng.randrange(0, 1000))
        if r < 0.95:
            return str(self.rng.randrange(0, 100000)) + self.rng.choice(("u", "U", "L", "UL"))
        return "%de-%d" % (self.rng.randrange(1, 10), self.rng.randrange(1, 9))

    def prose(self, low, high):
        words = [self.rng.choice(PROSE) for _ in range(self.rng.randrange(low, high))]
        out = []
        for i, word in enumerate(words):
            if i == 0:
                word = word[0].upper() + word[1:]
            out.append(word)
            if i + 1 < len(words) and self.rng.random() < 0.12:
                out[-1] += self.rng.choice(PUNCT)
        text = " ".join(out)
        if self.rng.random() < 0.15:
            text += " «" + self.rng.choice(PROSE) + "»"
        if self.rng.random() < 0.05:
            text += " № " + str(self.rng.randrange(1, 100))
        return text + "."

    def string_literal(self):
        words = [self.rng.choice(PROSE) for _ in range(self.rng.randrange(1, 8))]
        if self.rng.random() < 0.6:
            words.insert(self.rng.randrange(len(words) + 1), self.rng.choice(FORMATS))
        text = " ".join(words)
        if self.rng.random() < 0.5:
            text += self.rng.choice(ESCAPES)
        return '"' + text + '"'

    def char_literal(self):
        return "'" + self.rng.choice(("а", "я", "ё", "\\n", "\\0", "\\'", "x", "0", " ", "Ж")) + "'"

    def operand(self):
        r = self.rng.random()
        if r < 0.45 and self.names:
            return self.rng.choice(self.names)
        if r < 0.70:
            return self.number()
        if r < 0.80:
            return self.ident() + "[" + self.rng.choice(self.names or ["0"]) + "]"
        if r < 0.88:
            return self.ident() + "->" + self.ident()
        if r < 0.93:
            return self.kw("sizeof") + "(" + self.rng.choice(self.types) + ")"
        return self.ident() + "." + self.ident()

    def expr(self, depth=0):
        out = self.operand()
        for _ in range(self.rng.choice((0, 1, 1, 2, 3))):
            out += " " + self.rng.choice(OPERATORS) + " " + self.operand()
        if depth == 0 and self.rng.random() < 0.1:
            out = "(" + out + ") " + self.rng.choice(OPERATORS) + " " + self.operand()
        return out

    def condition(self):
        out = self.operand() + " " + self.rng.choice(COMPARE) + " " + self.operand()
        if self.rng.random() < 0.25:
            out += " " + self.rng.choice(("&&", "||")) + " " + self.operand() + " " + \
                self.rng.choice(COMPARE) + " " + self.operand()
        return out

    def call(self):
        name = self.rng.choice(self.calls) if self.rng.random() < 0.6 else self.ident()
        args = []
        if name == self.kw("printf") or self.rng.random() < 0.2:
            args.append(self.string_literal())
        args += [self.expr(1) for _ in range(self.rng.randrange(0, 3))]
        return name + "(" + ", ".join(args) + ")"

    # -- lines ------------------------------------------------------------
    def statement(self, indent, lines, depth):
        pad = "    " * indent
        r = self.rng.random()
        if r < 0.20:
            name = self.ident()
            self.names.append(name)
            init = self.expr() if self.rng.random() < 0.7 else self.char_literal()
            lines.append(f"{pad}{self.rng.choice(self.types)} {name} = {init};")
        elif r < 0.38:
            target = self.rng.choice(self.names) if self.names else self.ident()
            lines.append(f"{pad}{target} {self.rng.choice(('=', '+=', '-=', '|=', '='))} {self.expr()};")
        elif r < 0.52:
            lines.append(f"{pad}{self.call()};")
        elif r < 0.60:
            lines.append(f"{pad}// {self.prose(3, 12)}")
        elif r < 0.68 and depth < 3:
            lines.append(f"{pad}{self.kw('if')} ({self.condition()}) {{")
            self.block(indent + 1, lines, depth + 1)
            if self.rng.random() < 0.4:
                lines.append(f"{pad}}} {self.kw('else')} {{")
                self.block(indent + 1, lines, depth + 1)
            lines.append(f"{pad}}}")
        elif r < 0.74 and depth < 3:
            var = self.rng.choice(("и", "к", "н", "индекс", "шаг"))
            lines.append(f"{pad}{self.kw('for')} ({self.kw('int')} {var} = 0; {var} < {self.operand()}; "
                         f"{var}++) {{")
            self.names.append(var)
            self.block(indent + 1, lines, depth + 1)
            lines.append(f"{pad}}}")
        elif r < 0.78 and depth < 3:
            lines.append(f"{pad}{self.kw('while')} ({self.condition()}) {{")
            self.block(indent + 1, lines, depth + 1)
            lines.append(f"{pad}}}")
        elif r < 0.81 and depth < 2:
            lines.append(f"{pad}{self.kw('switch')} ({self.operand()}) {{")
            for _ in range(self.rng.randrange(1, 4)):
                lines.append(f"{pad}{self.kw('case')} {self.number()}:")
                self.block(indent + 1, lines, depth + 2)
                lines.append(f"{pad}    {self.kw('break')};")
            lines.append(f"{pad}{self.kw('default')}:")
            lines.append(f"{pad}    {self.kw('continue')};")
            lines.append(f"{pad}}}")
        elif r < 0.85:
            lines.append(f"{pad}{self.call()}; /* {self.prose(2, 8)} */")
        elif r < 0.90:
            lines.append(f"{pad}{self.kw('return')} {self.expr()};")
        else:
            lines.append(f"{pad}{self.rng.choice(self.names) if self.names else self.ident()}++;")

    def block(self, indent, lines, depth):
        for _ in range(self.rng.randrange(1, 5)):
            self.statement(indent, lines, depth)

    def item(self):
        """One top-level item as a list of lines (no line ends)."""
        rng, lines = self.rng, []
        r = rng.random()
        self.names = []
        if r < 0.06:
            header = rng.choice(("stdio.h", "stdlib.h", "string.h", "math.h", "stdint.h",
                                 "модуль_" + rng.choice(STEMS) + ".h"))
            lines.append(f"{self.kw('#include')} <{header}>" if rng.random() < 0.7
                         else f'{self.kw("#include")} "{header}"')
        elif r < 0.12:
            lines.append(f"{self.kw('#define')} {self.macro_name()} {self.number()}")
        elif r < 0.15:
            macro = self.macro_name()
            lines += [f"{self.kw('#ifndef')} {macro}", f"{self.kw('#define')} {macro} {self.number()}",
                      f"{self.kw('#endif')}"]
        elif r < 0.23:
            lines.append("/*")
            for _ in range(rng.randrange(1, 6)):
                lines.append(" * " + self.prose(4, 14))
            lines.append(" */")
        elif r < 0.31:
            name = self.ident()
            lines.append(f"{self.kw('struct')} {name} {{")
            for _ in range(rng.randrange(2, 7)):
                comment = f" // {self.prose(2, 6)}" if rng.random() < 0.4 else ""
                lines.append(f"    {rng.choice(self.types)} {self.ident()};{comment}")
            lines.append("};")
        elif r < 0.36:
            values = ", ".join(self.ident().upper() for _ in range(rng.randrange(2, 6)))
            lines.append(f"{self.kw('typedef')} {self.kw('enum')} {{ {values} }} {self.ident()};")
        elif r < 0.40:
            lines.append(f"{self.kw('static')} {self.kw('const')} {self.kw('char')} *{self.ident()} = "
                         f"{self.string_literal()};")
        else:
            params = ", ".join(f"{rng.choice(self.types)} {self.ident()}"
                               for _ in range(rng.randrange(0, 4))) or self.kw("void")
            qualifier = self.kw("static") + " " if rng.random() < 0.3 else ""
            result = rng.choice(self.types + [self.kw("void")])
            name = self.ident() if rng.random() > 0.02 else self.kw("main")
            if rng.random() < 0.5:
                lines.append("// " + self.prose(4, 12))
            lines.append(f"{qualifier}{result} {name}({params}) {{")
            self.block(1, lines, 0)
            lines.append(f"    {self.kw('return')} {self.expr()};")
            lines.append("}")
        lines.append("")
        return lines

    def write_exact(self, size, out_utf8):
        """Writes whole items while they fit, then one line comment that makes
        the file exactly `size` UTF-8 bytes."""
        written = 0
        while True:
            data = self.encode_item()
            if written + len(data) > size - 16:
                break
            out_utf8.write(data)
            written += len(data)
        room = size - written - 4  # "// " and "\n"
        text = ""
        while len(text.encode("utf-8")) < room:
            text += self.prose(2, 6) + " "
        data = text.encode("utf-8")[:room].decode("utf-8", "ignore")
        data = (data + " " * (room - len(data.encode("utf-8")))).encode("utf-8")
        out_utf8.write(b"// " + data + b"\n")
        return size

    def encode_item(self):
        return "".join(line + ("\r\n" if self.rng.random() < 1 / 3 else "\n")
                       for line in self.item()).encode("utf-8")

    def write(self, size, out_utf8, out_cp1251=None):
        """Writes items until `size` UTF-8 bytes are reached; returns the count."""
        written = 0
        while written < size:
            chunk = []
            for line in self.item():
                chunk.append(line + ("\r\n" if self.rng.random() < 1 / 3 else "\n"))
            text = "".join(chunk)
            data = text.encode("utf-8")
            out_utf8.write(data)
            if out_cp1251 is not None:
                out_cp1251.write(text.encode("cp1251"))
            written += len(data)
        return written


def filler_rules(rng, count, taken, make_key, make_value):
    rules, seen = [], set(taken)
    while len(rules) < count:
        key = make_key()
        if key in seen:
            continue
        seen.add(key)
        rules.append((key, make_value()))
    return rules


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("out_dir")
    parser.add_argument("--size", default="50M", help="corpus size in UTF-8 bytes (50M)")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--pack", help="a definition file with the Russian rules")
    parser.add_argument("--small-count", type=int, default=1000)
    parser.add_argument("--small-size", default="4K")
    parser.add_argument("--memory-size", default="1M")
    parser.add_argument("--large-words", type=int, default=10000)
    parser.add_argument("--large-chars", type=int, default=1000)
    args = parser.parse_args()

    os.makedirs(os.path.join(args.out_dir, "small"), exist_ok=True)
    path = lambda name: os.path.join(args.out_dir, name)

    if args.pack:
        title, rules = read_definition(args.pack)
        source_name = args.pack
    else:
        title = "xlatsrc benchmark: Russian rules (built-in stand-in)"
        rules = BUILTIN_WORDS + builtin_chars()
        source_name = "built-in stand-in (100 word rules, 66 letters)"
    words = [r for r in rules if len(r[0].encode("utf-16-le")) > 2]
    chars = [r for r in rules if len(r[0].encode("utf-16-le")) == 2]

    rng = random.Random(args.seed)
    writer = source_writer(rng, words)
    with open(path("corpus.utf8.c"), "wb") as u8, open(path("corpus.cp1251.c"), "wb") as cp:
        corpus_bytes = writer.write(parse_size(args.size), u8, cp)
    with open(path("mem.utf8.c"), "wb") as u8:
        memory_bytes = writer.write(parse_size(args.memory_size), u8)
    small_size = parse_size(args.small_size)
    for i in range(args.small_count):
        with open(path(f"small/{i:04d}.c"), "wb") as u8:
            writer.write_exact(small_size, u8)

    write_definition(path("ru.def"), title, "", rules)
    write_definition(path("ru-1251.def"), title, ".1251", rules)
    write_definition(path("probe.def"), "probe", "", [("ж", "Q")])
    write_definition(path("probe-1251.def"), "probe", ".1251", [("ж", "Q")])

    # Fillers: Cyrillic words shaped like the corpus's own, but never one of its
    # words (identifier parts, keywords); letters of other scripts, none of
    # which the corpus holds outside comments and literals.
    corpus_words = set(STEMS) | {s.upper() for s in STEMS} | {k for k, _ in words} | set(LATIN_NAMES)
    consonants, vowels = "бвгджзклмнпрстфхцчшщ", "аеиоуыэюяё"
    def filler_key():
        syllables = rng.randrange(2, 6)
        key = "".join(rng.choice(consonants) + rng.choice(vowels) for _ in range(syllables))
        return key + rng.choice(("", "", "т", "н", "ь", "й", "ка"))
    def filler_value():
        return "".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randrange(3, 12)))
    fill_words = filler_rules(rng, max(0, args.large_words - len(words)), corpus_words,
                              filler_key, filler_value)
    used_units = {k for k, _ in chars}
    # Greek, Armenian, Georgian and CJK letters: spread over several 256-unit pages.
    candidates = [chr(u) for u in list(range(0x3B1, 0x3CA)) + list(range(0x391, 0x3AA)) +
                  list(range(0x561, 0x587)) + list(range(0x10D0, 0x10F1)) +
                  list(range(0x4E00, 0x4E00 + 2000))
                  if chr(u).isalpha() and chr(u) not in used_units]
    fill_chars = [(c, filler_value()) for c in candidates[:max(0, args.large_chars - len(chars))]]
    large = fill_words + fill_chars + words + chars  # the real rules last
    large_title = f"xlatsrc benchmark: {len(fill_words) + len(words)} word rules, " \
                  f"{len(fill_chars) + len(chars)} character rules"
    write_definition(path("large.def"), large_title, "", large)
    write_definition(path("large-1251.def"), large_title, ".1251", large)

    with open(path("corpus.txt"), "w", encoding="utf-8") as info:
        info.write(f"seed {args.seed}; corpus {corpus_bytes} bytes UTF-8 "
                   f"({os.path.getsize(path('corpus.cp1251.c'))} CP1251); "
                   f"memory input {memory_bytes} bytes; {args.small_count} small files of about "
                   f"{small_size} bytes; Russian rules: {source_name}, {len(words)} word and "
                   f"{len(chars)} character rules; large rules: {len(fill_words) + len(words)} word "
                   f"and {len(fill_chars) + len(chars)} character rules\n")


if __name__ == "__main__":
    main()

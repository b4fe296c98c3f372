<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>AdjacentDots</name>
    <message>
        <source>%1 и %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>%1–%2</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>Строка %1: точки в соседних столбцах %2 — принтер не напечатает обе.</source>
        <translation>Row %1: dots in adjacent columns %2 — the printer will not print both.</translation>
    </message>
    <message>
        <source>Строка %1: точки в соседних столбцах %2 — принтер напечатает не все.</source>
        <translation>Row %1: dots in adjacent columns %2 — the printer will not print them all.</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>BitmapDots</name>
    <message>
        <source>Шрифт «%1» не установлен</source>
        <translation>The font “%1” is not installed</translation>
    </message>
    <message>
        <source>шрифт «%1» высотой %2 строк пересчитан на %3 строк символа, и точки его букв сдвинуты или потеряны; точка в точку на сетку ложится шрифт высотой %3 строк, например /usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz.</source>
        <translation>the font “%1”, %2 rows high, was scaled to the character’s %3 rows, and dots of its letters moved or were lost; a font %3 rows high, such as /usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz, goes onto the grid dot for pixel.</translation>
    </message>
</context>
<context>
    <name>BitmapFont</name>
    <message>
        <source>Файл «%1» не является шрифтом PSF или BDF: %2</source>
        <translation>The file &quot;%1&quot; is not a PSF or BDF font: %2</translation>
    </message>
    <message>
        <source>файл обрывается раньше, чем должен</source>
        <translation>the file ends too early</translation>
    </message>
    <message>
        <source>высота символов 0</source>
        <translation>the character height is 0</translation>
    </message>
    <message>
        <source>заголовок PSF 2 испорчен</source>
        <translation>the PSF 2 header is damaged</translation>
    </message>
    <message>
        <source>таблица Unicode испорчена</source>
        <translation>the Unicode table is damaged</translation>
    </message>
    <message>
        <source>%1 в строке %2</source>
        <translation>%1 on line %2</translation>
    </message>
    <message>
        <source>ожидалось число</source>
        <translation>a number was expected</translation>
    </message>
    <message>
        <source>не указана высота символов</source>
        <translation>the character height is not given</translation>
    </message>
    <message>
        <source>неизвестная кодировка %1</source>
        <translation>unknown encoding %1</translation>
    </message>
    <message>
        <source>размеры символа вне пределов</source>
        <translation>the character size is out of bounds</translation>
    </message>
    <message>
        <source>у символа нет BBX</source>
        <translation>a character has no BBX</translation>
    </message>
    <message>
        <source>строк точек меньше высоты символа</source>
        <translation>fewer bitmap lines than the character height</translation>
    </message>
    <message>
        <source>строка точек испорчена</source>
        <translation>a bitmap line is damaged</translation>
    </message>
    <message>
        <source>в шрифте нет символов</source>
        <translation>the font has no characters</translation>
    </message>
    <message>
        <source>не удается распаковать gzip</source>
        <translation>cannot unpack gzip</translation>
    </message>
    <message>
        <source>сжатые данные gzip испорчены или обрезаны</source>
        <translation>the gzip data is damaged or cut short</translation>
    </message>
    <message>
        <source>неизвестный формат</source>
        <translation>unknown format</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>Не удается открыть файл «%1»: %2</source>
        <translation>Cannot open the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>Не удается прочитать файл «%1»: %2</source>
        <translation>Cannot read the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>Шрифт «%1» слишком велик: %2</source>
        <translation>The font “%1” is too large: %2</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>there is not enough memory</translation>
    </message>
    <message>
        <source>в его символах больше %1 точек</source>
        <translation>its characters have more than %1 pixels</translation>
    </message>
    <message>
        <source>в нём больше %1 символов</source>
        <translation>it has more than %1 characters</translation>
    </message>
</context>
<context>
    <name>CodePage</name>
    <message>
        <source>пробел</source>
        <translation>space</translation>
    </message>
    <message>
        <source>неразрывный пробел</source>
        <translation>no-break space</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Отправить файл шрифта FILE на принтер, не открывая окна.</source>
        <translation>Send the font file FILE to the printer without opening a window.</translation>
    </message>
    <message>
        <source>Принтер для --send (имя или имя/экземпляр); без него — принтер по умолчанию.</source>
        <translation>Printer for --send (name or name/instance); without it, the default printer.</translation>
    </message>
    <message>
        <source>Перечислить принтеры; принтер по умолчанию отмечен.</source>
        <translation>List the printers; the default printer is marked.</translation>
    </message>
    <message>
        <source>Мастер загружаемых шрифтов для 9-игольчатых матричных принтеров ESC/P.</source>
        <translation>Download font wizard for 9-pin ESC/P dot-matrix printers.</translation>
    </message>
    <message>
        <source>Открыть файл шрифта в окне мастера.</source>
        <translation>Open the font file in the wizard&apos;s window.</translation>
    </message>
    <message>
        <source>принтеров нет</source>
        <translation>no printers</translation>
    </message>
    <message>
        <source>лишний аргумент: %1</source>
        <translation>unexpected argument: %1</translation>
    </message>
    <message>
        <source>Сделать файл шрифта OUT из шрифта --from, не открывая окна.</source>
        <translation>Make the font file OUT from the font --from, without a window.</translation>
    </message>
    <message>
        <source>Шрифт для --make: установленный шрифт (семейство, как в списке «Символы из шрифта») или файл шрифта PSF или BDF.</source>
        <translation>The font for --make: an installed font (a family, as listed in “Characters from a font”) or a PSF or BDF font file.</translation>
    </message>
    <message>
        <source>Код первого символа (по умолчанию %1).</source>
        <translation>The first character code (default %1).</translation>
    </message>
    <message>
        <source>Код последнего символа (по умолчанию %1).</source>
        <translation>The last character code (default %1).</translation>
    </message>
    <message>
        <source>Нарисовать и псевдографику (176–223), а не оставлять её принтеру.</source>
        <translation>Draw the box drawing characters (176–223) too, instead of leaving them to the printer.</translation>
    </message>
    <message>
        <source>--%1: код %2 вне диапазона 32..255</source>
        <translation>--%1: code %2 is outside 32..255</translation>
    </message>
    <message>
        <source>код первого символа %1 больше кода последнего %2</source>
        <translation>the first character&apos;s code %1 is greater than the last character&apos;s code %2</translation>
    </message>
    <message>
        <source>Сохранено в «%1»: коды %2–%3, нарисовано символов: %4, оставлено принтеру: %5, нет в шрифте: %6.</source>
        <translation>Saved to “%1”: codes %2–%3, characters drawn: %4, left to the printer: %5, missing from the font: %6.</translation>
    </message>
    <message>
        <source>Создать (или обновить) принтер NAME для текстов: файлы печатаются в текстовом режиме шрифтом из --font.</source>
        <translation>Create (or update) the printer NAME for texts: files print in text mode with the font from --font.</translation>
    </message>
    <message>
        <source>Устройство для --add-printer, как его называет lpinfo -v.</source>
        <translation>The device for --add-printer, as lpinfo -v names it.</translation>
    </message>
    <message>
        <source>Файл шрифта для --add-printer.</source>
        <translation>The font file for --add-printer.</translation>
    </message>
    <message>
        <source>Сделать принтер из --add-printer принтером по умолчанию.</source>
        <translation>Make the printer of --add-printer the default printer.</translation>
    </message>
    <message>
        <source>Вывести PPD принтера для текстов со шрифтом FILE (для lpadmin -P).</source>
        <translation>Write the PPD of a text printer with the font FILE (for lpadmin -P).</translation>
    </message>
    <message>
        <source>%1 и %2 не сочетаются</source>
        <translation>%1 and %2 do not go together</translation>
    </message>
    <message>
        <source>%1 действует только вместе с %2</source>
        <translation>%1 only works together with %2</translation>
    </message>
    <message>
        <source>%1 или %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>для %1 нужен %2</source>
        <translation>%1 needs %2</translation>
    </message>
    <message>
        <source>для %1 нужны %2</source>
        <translation>%1 needs %2</translation>
    </message>
    <message>
        <source>%1 и %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>Без дисплея работают %1; их описывает dotfont --help.</source>
        <translation>Without a display, %1 work; dotfont --help describes them.</translation>
    </message>
    <message>
        <source>окно мастера не открылось: нет связи с дисплеем %1.</source>
        <translation>the wizard window did not open: the display %1 cannot be reached.</translation>
    </message>
    <message>
        <source>окну мастера нужен дисплей, а переменные DISPLAY и WAYLAND_DISPLAY не заданы.</source>
        <translation>the wizard window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set.</translation>
    </message>
    <message>
        <source>Заменить его можно с --replace.</source>
        <translation>To replace it, add --replace.</translation>
    </message>
    <message>
        <source>Открыть принтер из --add-printer для других компьютеров.</source>
        <translation>Share the printer of --add-printer with other computers.</translation>
    </message>
    <message>
        <source>Заменить принтером из --add-printer и принтер с тем же именем, сделанный не программой dotfont.</source>
        <translation>Let the printer of --add-printer replace a printer of that name that dotfont did not make.</translation>
    </message>
    <message>
        <source>Напечатать после шрифта строку TEXT: символы, которых нет ни в шрифте, ни в принтере, — глифами из --glyphs-from.</source>
        <translation>Print the line TEXT after the font: characters neither the font nor the printer has with the glyphs of --glyphs-from.</translation>
    </message>
    <message>
        <source>Глифы для символов, которых нет ни в шрифте, ни в принтере: установленный шрифт или файл шрифта PSF или BDF (по умолчанию %1).</source>
        <translation>Glyphs for the characters neither the font nor the printer has: an installed font or a PSF or BDF font file (default %1).</translation>
    </message>
</context>
<context>
    <name>CupsQueues</name>
    <message>
        <source>служба печати не разрешает пользователю %1 управлять принтерами. Это могут члены группы lpadmin: добавьте пользователя в неё (sudo adduser %1 lpadmin) и войдите в систему заново</source>
        <translation>the print service does not let the user %1 manage printers. Members of the lpadmin group may: add the user to it (sudo adduser %1 lpadmin) and log in again</translation>
    </message>
</context>
<context>
    <name>CupsSpooler</name>
    <message>
        <source>нет связи со службой печати (%1)</source>
        <translation>no connection to the print service (%1)</translation>
    </message>
    <message>
        <source>служба печати (%1) не отвечает</source>
        <translation>the print service (%1) does not answer</translation>
    </message>
    <message>
        <source>служба печати (%1) ответила: HTTP %2 %3</source>
        <translation>the print service (%1) answered: HTTP %2 %3</translation>
    </message>
    <message>
        <source>служба печати (%1) закрыла соединение, не ответив</source>
        <translation>the print service (%1) closed the connection without answering</translation>
    </message>
    <message>
        <source>после «/» нет имени экземпляра</source>
        <translation>there is no instance name after “/”</translation>
    </message>
    <message>
        <source>у принтера «%1» нет экземпляра «%2»</source>
        <translation>the printer “%1” has no instance “%2”</translation>
    </message>
    <message>
        <source>не удается прочитать файл «%1»: %2</source>
        <translation>cannot read the file “%1”: %2</translation>
    </message>
    <message>
        <source>файл «%1» не является обычным файлом</source>
        <translation>the file “%1” is not a regular file</translation>
    </message>
    <message>
        <source>файл «%1» длиннее %2 байт</source>
        <translation>the file “%1” is longer than %2 bytes</translation>
    </message>
</context>
<context>
    <name>FontDocument</name>
    <message>
        <source>Код первого символа больше кода последнего.</source>
        <translation>The first code is greater than the last code.</translation>
    </message>
</context>
<context>
    <name>FontFile</name>
    <message>
        <source>Шрифт не сохранен: все символы с кодами %1–%2 оставлены принтеру, и файлу нечего описать. Нарисуйте хотя бы один символ.</source>
        <translation>The font was not saved: all characters with codes %1–%2 are left to the printer, and the file has nothing to describe. Draw at least one character.</translation>
    </message>
</context>
<context>
    <name>FontReader</name>
    <message>
        <source>Файл «%1» не является файлом шрифта: %2</source>
        <translation>The file &quot;%1&quot; is not a font file: %2</translation>
    </message>
    <message>
        <source>в байте %1</source>
        <translation>at byte %1</translation>
    </message>
    <message>
        <source>файл обрывается после байта %1</source>
        <translation>the file ends after byte %1</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>%1, внутри команды %2</source>
        <translation>%1, inside the command %2</translation>
    </message>
    <message>
        <source>неизвестная команда %1</source>
        <translation>unknown command %1</translation>
    </message>
    <message>
        <source>повторная команда %1 %2</source>
        <translation>repeated command %1 %2</translation>
    </message>
    <message>
        <source>лишние байты после описания последнего символа, начиная с байта %1</source>
        <translation>extra bytes after the last character&apos;s definition, from byte %1</translation>
    </message>
    <message>
        <source>%1, до кодов первого и последнего символов</source>
        <translation>%1, before the codes of the first and last characters</translation>
    </message>
    <message>
        <source>файл начинается не с команды принтера (ESC) и не с кодов первого и последнего символов</source>
        <translation>the file starts neither with a printer command (ESC) nor with the codes of the first and last characters</translation>
    </message>
    <message>
        <source>код первого символа %1 вне диапазона 32..255 %2</source>
        <translation>the first character&apos;s code %1 is outside 32..255 %2</translation>
    </message>
    <message>
        <source>код последнего символа %1 вне диапазона 32..255 %2</source>
        <translation>the last character&apos;s code %1 is outside 32..255 %2</translation>
    </message>
    <message>
        <source>код первого символа %1 больше кода последнего %2</source>
        <translation>the first character&apos;s code %1 is greater than the last character&apos;s code %2</translation>
    </message>
    <message>
        <source>блок символов %1..%2 %3</source>
        <translation>the block of characters %1..%2 %3</translation>
    </message>
    <message>
        <source>предыдущим блоком (%1..%2)</source>
        <translation>the previous block (%1..%2)</translation>
    </message>
    <message>
        <source>%1 стоит перед %2</source>
        <translation>%1 comes before %2</translation>
    </message>
    <message>
        <source>%1 пересекается с %2</source>
        <translation>%1 overlaps %2</translation>
    </message>
    <message>
        <source>%1 идет вплотную за %2</source>
        <translation>%1 directly follows %2</translation>
    </message>
    <message>
        <source>%1, в описании символа с кодом %2</source>
        <translation>%1, in the definition of the character with code %2</translation>
    </message>
    <message>
        <source>Не удается открыть файл «%1»: %2</source>
        <translation>Cannot open the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удается прочитать файл «%1»: %2</source>
        <translation>Cannot read the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>файл не отдаёт данные дольше %1 с</source>
        <translation>the file has given no data for more than %1 s</translation>
    </message>
</context>
<context>
    <name>Glyph</name>
    <message>
        <source>В буфере обмена нет символа: %1. Символ вставляется из текста не больше 8 строк по 11 знаков: «#», «X», «x», «*», «@» или «█» — точка; «.», пробел, «_» или «-» — пусто.</source>
        <translation>The clipboard holds no character: %1. A character is pasted from text of at most 8 lines of 11 marks: “#”, “X”, “x”, “*”, “@” or “█” is a dot; “.”, a space, “_” or “-” is empty.</translation>
    </message>
    <message>
        <source>текст слишком длинный</source>
        <translation>the text is too long</translation>
    </message>
    <message>
        <source>текст пуст</source>
        <translation>the text is empty</translation>
    </message>
    <message>
        <source>в рисунке больше 8 строк</source>
        <translation>the drawing has more than 8 lines</translation>
    </message>
    <message>
        <source>в строке %1 рисунка больше 11 знаков</source>
        <translation>line %1 of the drawing has more than 11 marks</translation>
    </message>
    <message>
        <source>в строке %1 рисунка непонятный знак «%2»</source>
        <translation>line %1 of the drawing has an unknown mark “%2”</translation>
    </message>
</context>
<context>
    <name>ModuleLoader</name>
    <message>
        <source>папка %1 принадлежит другому пользователю</source>
        <translation>the folder %1 belongs to another user</translation>
    </message>
    <message>
        <source>файл %1 принадлежит другому пользователю</source>
        <translation>the file %1 belongs to another user</translation>
    </message>
    <message>
        <source>в папку %1 могут писать другие</source>
        <translation>others may write to the folder %1</translation>
    </message>
    <message>
        <source>в файл %1 могут писать другие</source>
        <translation>others may write to the file %1</translation>
    </message>
    <message>
        <source>это не модуль программы</source>
        <translation>this is not a module of the program</translation>
    </message>
    <message>
        <source>путь «%1» не абсолютный</source>
        <translation>the path &quot;%1&quot; is not absolute</translation>
    </message>
    <message>
        <source>%1 не обычный файл</source>
        <translation>%1 is not a regular file</translation>
    </message>
    <message>
        <source>модуль %1 другой сборки: в нём нет отметки о сборке</source>
        <translation>the module %1 is from another build: it carries no build note</translation>
    </message>
    <message>
        <source>модуль %1 другой сборки (сборка %2, нужна %3)</source>
        <translation>the module %1 is from another build (build %2, %3 needed)</translation>
    </message>
</context>
<context>
    <name>PaperSize</name>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>US Letter</source>
        <translation>US Letter</translation>
    </message>
    <message>
        <source>US Legal</source>
        <translation>US Legal</translation>
    </message>
    <message>
        <source>Бланк 8,5 x 6 дюймов (36 строк)</source>
        <translation>Form 8.5 x 6 in (36 lines)</translation>
    </message>
    <message>
        <source>Фальцованная 9,5 x 11 дюймов (66 строк)</source>
        <translation>Fanfold 9.5 x 11 in (66 lines)</translation>
    </message>
    <message>
        <source>Фальцованная 8,5 x 12 дюймов (72 строки)</source>
        <translation>Fanfold 8.5 x 12 in (72 lines)</translation>
    </message>
    <message>
        <source>Фальцованная 240 мм x 12 дюймов (72 строки)</source>
        <translation>Fanfold 240 mm x 12 in (72 lines)</translation>
    </message>
    <message>
        <source>Фальцованная 8,5 x 13 дюймов (78 строк)</source>
        <translation>Fanfold 8.5 x 13 in (78 lines)</translation>
    </message>
    <message>
        <source>Фальцованная 14 7/8 x 11 дюймов (66 строк)</source>
        <translation>Fanfold 14 7/8 x 11 in (66 lines)</translation>
    </message>
</context>
<context>
    <name>RawPrinting</name>
    <message>
        <source>Ошибка печати документа «%1»</source>
        <translation>Error printing the document &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Принтер «%1» недоступен</source>
        <translation>The printer &quot;%1&quot; is not available</translation>
    </message>
</context>
<context>
    <name>RecoveryCopy</name>
    <message>
        <source>копия повреждена (%1)</source>
        <translation>the copy is damaged (%1)</translation>
    </message>
    <message>
        <source>строка без конца</source>
        <translation>a line without an end</translation>
    </message>
    <message>
        <source>пустая строка</source>
        <translation>an empty line</translation>
    </message>
    <message>
        <source>строка «%1»</source>
        <translation>the line “%1”</translation>
    </message>
    <message>
        <source>число «%1»</source>
        <translation>the number “%1”</translation>
    </message>
    <message>
        <source>имя файла</source>
        <translation>the file name</translation>
    </message>
    <message>
        <source>это не копия для восстановления</source>
        <translation>this is not a recovery copy</translation>
    </message>
    <message>
        <source>копия записана неизвестной версией программы (версия %1)</source>
        <translation>the copy was written by an unknown version of the program (version %1)</translation>
    </message>
    <message>
        <source>длина не совпадает</source>
        <translation>the length does not match</translation>
    </message>
    <message>
        <source>контрольная сумма не совпадает</source>
        <translation>the checksum does not match</translation>
    </message>
    <message>
        <source>лишнее после конца</source>
        <translation>extra data after the end</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>копия записана более новой версией dotfont (версия %1)</source>
        <translation>the copy was written by a newer version of dotfont (version %1)</translation>
    </message>
</context>
<context>
    <name>RecoveryStore</name>
    <message>
        <source>Копия для восстановления «%1» не удалена</source>
        <translation>The recovery copy “%1” was not removed</translation>
    </message>
    <message>
        <source>Папка копий для восстановления «%1» не создана: %2</source>
        <translation>The folder for recovery copies “%1” was not created: %2</translation>
    </message>
    <message>
        <source>Копия для восстановления не записана</source>
        <translation>The recovery copy was not written</translation>
    </message>
    <message>
        <source>Файл блокировки «%1» не открыт</source>
        <translation>The lock file “%1” was not opened</translation>
    </message>
    <message>
        <source>Файл блокировки «%1» не заблокирован</source>
        <translation>The lock file “%1” was not locked</translation>
    </message>
    <message>
        <source>Копия для восстановления «%1» не загружена: %2.</source>
        <translation>The recovery copy “%1” was not loaded: %2.</translation>
    </message>
    <message>
        <source> Она переименована в «%1».</source>
        <translation> It was renamed to “%1”.</translation>
    </message>
    <message>
        <source> Переименовать её не удалось: %1.</source>
        <translation> It could not be renamed: %1.</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>this is not a regular file</translation>
    </message>
    <message>
        <source>Папка копий для восстановления «%1» не используется</source>
        <translation>The folder for recovery copies “%1” is not used</translation>
    </message>
    <message>
        <source>её владелец — другой пользователь</source>
        <translation>it belongs to another user</translation>
    </message>
    <message>
        <source>в неё могут писать другие пользователи</source>
        <translation>other users may write to it</translation>
    </message>
    <message>
        <source>копия длиннее, чем бывают копии</source>
        <translation>the copy is longer than any copy can be</translation>
    </message>
    <message>
        <source> Она оставлена на месте.</source>
        <translation> It was left where it is.</translation>
    </message>
</context>
<context>
    <name>SaveFile</name>
    <message>
        <source>файл не принимает данные дольше %1 с</source>
        <translation>the file has not accepted data for more than %1 s</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл шрифта «%1»: %2</source>
        <translation>Could not save the font file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source> (файл может быть записан не полностью)</source>
        <translation> (the file may be only partly written)</translation>
    </message>
</context>
<context>
    <name>SendFont</name>
    <message>
        <source>Пробная строка</source>
        <translation>Test line</translation>
    </message>
    <message>
        <source>Загружаемый шрифт</source>
        <translation>Download font</translation>
    </message>
    <message>
        <source>Нет принтера для пробной печати. Установите принтер и выберите его принтером по умолчанию.</source>
        <translation>No printer for the test print. Install a printer and make it the default printer.</translation>
    </message>
    <message>
        <source>Нет принтера для отправки шрифта. Установите принтер и выберите его принтером по умолчанию.</source>
        <translation>No printer to send the font to. Install a printer and make it the default printer.</translation>
    </message>
    <message>
        <source>Отправлено на принтер «%1» (задание %2).</source>
        <translation>Sent to the printer “%1” (job %2).</translation>
    </message>
    <message>
        <source>В тексте для пробы управляющий символ %1: принтер примет его за команду</source>
        <translation>The sample text has the control character %1: the printer would take it for a command</translation>
    </message>
    <message>
        <source>%1 (по умолчанию)</source>
        <translation>%1 (default)</translation>
    </message>
</context>
<context>
    <name>SpoolerLoader</name>
    <message>
        <source>модуль %1 не создал службу печати</source>
        <translation>the module %1 did not create a print service</translation>
    </message>
    <message>
        <source>Не удалось загрузить модуль печати: %1</source>
        <translation>Could not load the print module: %1</translation>
    </message>
</context>
<context>
    <name>SymbolList</name>
    <message>
        <source>код %1</source>
        <translation>code %1</translation>
    </message>
    <message>
        <source>коды %1</source>
        <translation>codes %1</translation>
    </message>
</context>
<context>
    <name>TDotGrid</name>
    <message>
        <source>Сетка точек символа</source>
        <translation>Character dot grid</translation>
    </message>
    <message>
        <source>Стрелки: выбрать точку; Пробел: поставить или убрать её
Ctrl+стрелки: сдвинуть рисунок на одну точку
Ctrl+Z: отменить; Ctrl+Shift+Z или Ctrl+Y: повторить
Delete: очистить символ
Ctrl+C, Ctrl+V: копировать и вставить символ
Клавиша меню или Shift+F10: список команд</source>
        <translation>Arrows: choose a dot; Space: set or clear it
Ctrl+arrows: shift the drawing by one dot
Ctrl+Z: undo; Ctrl+Shift+Z or Ctrl+Y: redo
Delete: clear the character
Ctrl+C, Ctrl+V: copy and paste the character
Menu key or Shift+F10: list of commands</translation>
    </message>
    <message>
        <source>Столбец %1, строка %2</source>
        <translation>Column %1, row %2</translation>
    </message>
    <message>
        <source>Столбец %1</source>
        <translation>Column %1</translation>
    </message>
    <message>
        <source>Строка %1</source>
        <translation>Row %1</translation>
    </message>
    <message>
        <source>%1 столбцов и %2 строк точек; строка 1 нижняя. Щелчок мышью или Пробел ставит или убирает точку.</source>
        <translation>%1 columns and %2 rows of dots; row 1 is the bottom one. A mouse click or Space sets or clears a dot.</translation>
    </message>
</context>
<context>
    <name>TDotGridFrame</name>
    <message>
        <source>Строки считаются снизу, столбцы слева. Точки стоят и в клетках, и на линиях между ними: соседние столбцы отстоят на полклетки.</source>
        <translation>Rows count from the bottom, columns from the left. Dots sit both in the cells and on the lines between them: neighbouring columns are half a cell apart.</translation>
    </message>
</context>
<context>
    <name>TPrintedStrip</name>
    <message>
        <source>Как напечатает принтер</source>
        <translation>As the printer will print it</translation>
    </message>
</context>
<context>
    <name>TPrinterCombo</name>
    <message>
        <source>Нет принтеров</source>
        <translation>No printers</translation>
    </message>
</context>
<context>
    <name>TRecoveryKeeper</name>
    <message>
        <source>Автосохранение ведёт другая dotfont.</source>
        <translation>Another dotfont is keeping the recovery copy.</translation>
    </message>
</context>
<context>
    <name>TSymbolOverview</name>
    <message>
        <source>Символы диапазона</source>
        <translation>Characters of the range</translation>
    </message>
    <message>
        <source>Щелчок или Enter: перейти к символу</source>
        <translation>Click or Enter: go to the character</translation>
    </message>
    <message>
        <source>оставлен принтеру</source>
        <translation>left to the printer</translation>
    </message>
</context>
<context>
    <name>TTestLineView</name>
    <message>
        <source>Предпросмотр пробной строки</source>
        <translation>Test line preview</translation>
    </message>
    <message>
        <source>%1 точку принтер может пропустить; %2 нижний край символов; %3 символ самого принтера</source>
        <translation>%1 the printer may skip this dot; %2 bottom edge of the characters; %3 the printer&apos;s own character</translation>
    </message>
</context>
<context>
    <name>TestLine</name>
    <message>
        <source>Без команды ESC : 0 0 0 коды, оставленные принтеру, напечатаются не его символами, а тем, что окажется в его памяти.</source>
        <translation>Without the command ESC : 0 0 0 the codes left to the printer will not print as its own characters but as whatever is in its memory.</translation>
    </message>
    <message>
        <source>Без команды ESC &amp; принтер ничего не загрузит: описания символов он примет за текст и команды, а пробную строку напечатает не теми символами, что нарисованы.</source>
        <translation>Without the command ESC &amp; the printer downloads nothing: it takes the character definitions for text and commands, and prints the test line in other characters than those drawn.</translation>
    </message>
    <message>
        <source>Без команды ESC % 1 принтер напечатает свои встроенные символы, а не загруженные.</source>
        <translation>Without the command ESC % 1 the printer prints its built-in characters, not the downloaded ones.</translation>
    </message>
    <message>
        <source>Без команды ESC 6 коды 128–159 — управляющие: принтер их не напечатает.</source>
        <translation>Without the command ESC 6 the codes 128–159 are control codes: the printer will not print them.</translation>
    </message>
    <message>
        <source>Кодов вне диапазона %1–%2 в файле нет: для них принтер напечатает то, что уже есть в его памяти.</source>
        <translation>The file has no codes outside %1–%2: for them the printer prints whatever is already in its memory.</translation>
    </message>
</context>
<context>
    <name>TextCheck</name>
    <message>
        <source>Задание не напечатано: это не текст в кодировке %1, в нём есть нулевые байты (двоичный файл?). Байты как есть печатает lp -o raw</source>
        <translation>The job was not printed: it is no text in %1, it holds zero bytes (a binary file?). lp -o raw prints bytes as they are</translation>
    </message>
    <message>
        <source>Задание не напечатано: это не текст в кодировке %1 (%2 из первых %3 байт в ней не читаются). Кодировку текста задаёт -o dotfont-charset=…, байты как есть печатает lp -o raw</source>
        <translation>The job was not printed: it is no text in %1 (%2 of its first %3 bytes do not read in it). -o dotfont-charset=… gives the text&apos;s charset, lp -o raw prints bytes as they are</translation>
    </message>
</context>
<context>
    <name>TextDecoder</name>
    <message>
        <source>Система не знает кодировки «%1»</source>
        <translation>The system does not know the encoding “%1”</translation>
    </message>
    <message>
        <source>байт %1</source>
        <translation>byte %1</translation>
    </message>
    <message>
        <source>«%1» (%2)</source>
        <translation>“%1” (%2)</translation>
    </message>
    <message>
        <source>Символа %1 нет ни в шрифте, ни в принтере, ни в наборе глифов</source>
        <translation>Neither the font, nor the printer, nor the glyphs have the character %1</translation>
    </message>
    <message>
        <source>Символов %1 нет ни в шрифте, ни в принтере, ни в наборе глифов</source>
        <translation>Neither the font, nor the printer, nor the glyphs have the characters %1</translation>
    </message>
    <message>
        <source>Текст не в кодировке UTF-8: %1</source>
        <translation>The text is not UTF-8: %1</translation>
    </message>
</context>
<context>
    <name>TextPrinter</name>
    <message>
        <source>Не указано имя принтера</source>
        <translation>No printer name given</translation>
    </message>
    <message>
        <source>Имя принтера «%1» не годится: в нём не может быть пробелов и знаков / \ ? &apos; &quot; #, и оно не длиннее 127 байт</source>
        <translation>The printer name “%1” will not do: it may not hold spaces or the characters / \ ? &apos; &quot; #, and it is at most 127 bytes long</translation>
    </message>
    <message>
        <source>Не удалось создать принтер «%1»: %2</source>
        <translation>Could not create the printer “%1”: %2</translation>
    </message>
    <message>
        <source>служба печати не управляет принтерами</source>
        <translation>the print service does not manage printers</translation>
    </message>
    <message>
        <source>Принтером по умолчанию он не стал: %1</source>
        <translation>It did not become the default printer: %1</translation>
    </message>
    <message>
        <source>Он выбран принтером по умолчанию.</source>
        <translation>It is now the default printer.</translation>
    </message>
    <message>
        <source>Установите пакет dotfont или установите программу для всей системы: в сборке с префиксом /usr выполните «sudo cmake --install build» (см. README).</source>
        <translation>Install the dotfont package, or install the program for the whole system: in a build with the prefix /usr, run “sudo cmake --install build” (see the README).</translation>
    </message>
    <message>
        <source>Служба печати запускает фильтры только из папки %1, а фильтра %2 в ней нет. %3</source>
        <translation>The print service runs filters only from the folder %1, and %2 is not there. %3</translation>
    </message>
    <message>
        <source>Служба печати не запустит фильтр %1: он должен принадлежать root, менять его может только root, а запускать — все. %2</source>
        <translation>The print service will not run the filter %1: it must belong to root, only root may change it, and everyone may run it. %2</translation>
    </message>
    <message>
        <source>«%1» — не адрес принтера. %2</source>
        <translation>“%1” is no printer address. %2</translation>
    </message>
    <message>
        <source>Укажите адрес сетевого принтера (192.168.1.20 или socket://192.168.1.20:9100) или устройство из списка lpinfo -v (usb://…).</source>
        <translation>Give a network printer&apos;s address (192.168.1.20 or socket://192.168.1.20:9100) or a device that lpinfo -v lists (usb://…).</translation>
    </message>
    <message>
        <source>Не указано устройство принтера.</source>
        <translation>No printer device given.</translation>
    </message>
    <message>
        <source>В шрифте нет команды ESC 6: очередь посылает её сама перед каждым текстом, чтобы заглавные буквы CP866 (коды 128–159) печатались, а не становились командами принтера.</source>
        <translation>The font lacks the command ESC 6: the queue sends it before every text itself, so that the capital letters of CP866 (codes 128–159) print instead of becoming printer commands.</translation>
    </message>
    <message>
        <source>Принтер «%1» уже есть, и сделан он не программой dotfont (%2): он остаётся как есть. Выберите другое имя.</source>
        <translation>There is a printer “%1”, and dotfont did not make it (%2): it stays as it is. Choose another name.</translation>
    </message>
    <message>
        <source>без драйвера</source>
        <translation>no driver</translation>
    </message>
    <message>
        <source>Он открыт для других компьютеров.</source>
        <translation>It is shared with other computers.</translation>
    </message>
    <message>
        <source>Создан принтер «%1»: тексты на нём печатаются шрифтом %2, а символы, которых нет ни в нём, ни в принтере, — глифами из %3 (устройство %4).</source>
        <translation>The printer “%1” is created: texts on it print with the font %2, and the characters neither it nor the printer has with glyphs from %3 (device %4).</translation>
    </message>
    <message>
        <source>Принтер «%1» обновлён: тексты на нём печатаются шрифтом %2, а символы, которых нет ни в нём, ни в принтере, — глифами из %3 (устройство %4).</source>
        <translation>The printer “%1” is updated: texts on it print with the font %2, and the characters neither it nor the printer has with glyphs from %3 (device %4).</translation>
    </message>
    <message>
        <source>Принтер «%1» заменён: тексты на нём печатаются шрифтом %2, а символы, которых нет ни в нём, ни в принтере, — глифами из %3 (устройство %4).</source>
        <translation>The printer “%1” is replaced: texts on it print with the font %2, and the characters neither it nor the printer has with glyphs from %3 (device %4).</translation>
    </message>
</context>
<context>
    <name>TextToDotfont</name>
    <message>
        <source>Не задан PPD принтера (переменная PPD)</source>
        <translation>The printer&apos;s PPD is not given (the PPD variable)</translation>
    </message>
    <message>
        <source>Не удалось прочитать PPD %1: %2</source>
        <translation>Could not read the PPD %1: %2</translation>
    </message>
    <message>
        <source>В PPD %1 нет шрифта: очередь создана не программой dotfont</source>
        <translation>The PPD %1 holds no font: the queue was not made by dotfont</translation>
    </message>
    <message>
        <source>Не удалось передать данные: %1</source>
        <translation>Could not pass the data on: %1</translation>
    </message>
    <message>
        <source>Текст не в кодировке %1, напечатаны как «?»: %2</source>
        <translation>Text not in the encoding %1, printed as “?”: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: %2</source>
        <translation>Could not open the file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось прочитать текст: %1</source>
        <translation>Could not read the text: %1</translation>
    </message>
    <message>
        <source>Вызов: %1 задание пользователь заголовок копий параметры [файл]</source>
        <translation>Usage: %1 job user title copies options [file]</translation>
    </message>
    <message>
        <source>и ещё %1</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>Шрифт в PPD %1 не годится (%2). Сделайте очередь заново: dotfont --add-printer</source>
        <translation>The font in PPD %1 will not do (%2). Make the queue again: dotfont --add-printer</translation>
    </message>
    <message>
        <source>Не удалось сохранить текст для копий: %1</source>
        <translation>Could not keep the text for the copies: %1</translation>
    </message>
    <message>
        <source>Команды принтера, которые очередь не передаёт, пропущены: %1</source>
        <translation>Printer commands that the queue does not pass were left out: %1</translation>
    </message>
    <message>
        <source>Набор глифов в PPD %1 испорчен</source>
        <translation>The glyphs in the PPD %1 are damaged</translation>
    </message>
    <message>
        <source>Неизвестная таблица принтера dotfont-rom=%1: можно pc437, pc866 или none</source>
        <translation>Unknown printer table dotfont-rom=%1: pc437, pc866 or none</translation>
    </message>
    <message>
        <source>Символы, которых нет ни в шрифте, ни в принтере, ни в наборе глифов, напечатаны как «?»: %1</source>
        <translation>Characters neither the font, nor the printer, nor the glyphs have printed as “?”: %1</translation>
    </message>
    <message>
        <source>Длина бумаги (%1 мм) — не целое число строк по 1/6 дюйма: на странице %2 строк, и место отрыва будет смещаться от страницы к странице. Длину страницы в строках задаёт -o page-length=…</source>
        <translation>The paper&apos;s length (%1 mm) is not a whole number of 1/6-inch lines: a page has %2 lines, and the tear-off place will drift from page to page. -o page-length=… gives the page length in lines</translation>
    </message>
    <message>
        <source>Поля не помещаются на странице и урезаны: слева %1, справа %2 столбцов, сверху %3, снизу %4 строк</source>
        <translation>The margins do not fit on the page and are cut: left %1, right %2 columns, top %3, bottom %4 lines</translation>
    </message>
</context>
<context>
    <name>TfrmFileName</name>
    <message>
        <source>Подготовка к созданию шрифта</source>
        <translation>Preparing the font</translation>
    </message>
    <message>
        <source>Введите имя файла для сохранения создаваемого шрифта, коды первого и последнего символов и нажмите кнопку &lt;Далее&gt;:</source>
        <translation>Enter the name of the file to save the new font in, the codes of the first and last characters, and press &lt;Next&gt;:</translation>
    </message>
    <message>
        <source>Команды в заголовке файла</source>
        <translation>Commands in the file header</translation>
    </message>
    <message>
        <source>Отправить сохранённый шрифт на принтер, например после его включения</source>
        <translation>Send the saved font to the printer, for example after switching it on</translation>
    </message>
    <message>
        <source>Открыть файл шрифта</source>
        <translation>Open a font file</translation>
    </message>
    <message>
        <source>Файлы шрифта (*.fnt);;Все файлы (*)</source>
        <translation>Font files (*.fnt);;All files (*)</translation>
    </message>
    <message>
        <source>&amp;Далее &gt;&gt;</source>
        <translation>&amp;Next &gt;&gt;</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Открыть…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>Из &amp;шрифта…</source>
        <translation>From a &amp;font…</translation>
    </message>
    <message>
        <source>О&amp;тправить…</source>
        <translation>&amp;Send…</translation>
    </message>
    <message>
        <source>&amp;Имя файла:</source>
        <translation>Fi&amp;le name:</translation>
    </message>
    <message>
        <source>&amp;Код 1-го символа:</source>
        <translation>Fi&amp;rst code:</translation>
    </message>
    <message>
        <source>Код посл. &amp;символа:</source>
        <translation>L&amp;ast code:</translation>
    </message>
</context>
<context>
    <name>TfrmFinal</name>
    <message>
        <source>Создание шрифта завершено</source>
        <translation>The font is finished</translation>
    </message>
    <message>
        <source>символы шрифта по порядку</source>
        <translation>the font&apos;s characters in order</translation>
    </message>
    <message>
        <source>Создание шрифта завершено! Файл шрифта сохранён как %1</source>
        <translation>The font is finished! The font file is saved as %1</translation>
    </message>
    <message>
        <source>Сделать принтер, который печатает текстовые файлы этим шрифтом (lp файл.txt)</source>
        <translation>Make a printer that prints text files with this font (lp file.txt)</translation>
    </message>
    <message>
        <source>Отправка на принтер…</source>
        <translation>Sending to the printer…</translation>
    </message>
    <message>
        <source>&amp;Завершить</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>&lt;&lt; &amp;Назад</source>
        <translation>&lt;&lt; &amp;Back</translation>
    </message>
    <message>
        <source>Принтер для &amp;текстов…</source>
        <translation>&amp;Text printer…</translation>
    </message>
    <message>
        <source>Напечатать п&amp;робную строку</source>
        <translation>Print a test &amp;line</translation>
    </message>
    <message>
        <source>&amp;Принтер:</source>
        <translation>&amp;Printer:</translation>
    </message>
    <message>
        <source>Т&amp;екст для пробы:</source>
        <translation>Sample te&amp;xt:</translation>
    </message>
</context>
<context>
    <name>TfrmFontFill</name>
    <message>
        <source>Символы из шрифта</source>
        <translation>Characters from a font</translation>
    </message>
    <message>
        <source>Символы с кодами %1–%2 будут нарисованы буквами шрифта; потом их можно поправить по точкам.</source>
        <translation>The characters with codes %1–%2 will be drawn from the font&apos;s letters; you can then correct them dot by dot.</translation>
    </message>
    <message>
        <source>&amp;Шрифт:</source>
        <translation>F&amp;ont:</translation>
    </message>
    <message>
        <source>&amp;Полужирный</source>
        <translation>&amp;Bold</translation>
    </message>
    <message>
        <source>Рамки и линии принтер напечатает своими символами, а файл их не изменит.</source>
        <translation>The printer prints frames and lines with its own characters, and the file does not change them.</translation>
    </message>
    <message>
        <source>&amp;Базовая линия на строке:</source>
        <translation>Base&amp;line on row:</translation>
    </message>
    <message>
        <source>Строка, на которой стоят буквы; заглавные доходят до строки 8, строки ниже остаются для хвостов букв, как у «у» и «р».</source>
        <translation>The row the letters stand on; capitals reach row 8, the rows below are left for descenders, as in “y” and “p”.</translation>
    </message>
    <message>
        <source>Буквы с хвостами печатаются на той же линии, хвост — ниже, насколько хватит игл.</source>
        <translation>Letters with descenders stand on the same line, the descender below it, as far as the pins reach.</translation>
    </message>
    <message>
        <source>&amp;Образец:</source>
        <translation>&amp;Sample:</translation>
    </message>
    <message>
        <source>Образец заполнения</source>
        <translation>Fill sample</translation>
    </message>
    <message>
        <source>Символы с кодами %1–%2, как их нарисует заполнение, по 16 в строке.</source>
        <translation>The characters with codes %1–%2 as the fill will draw them, 16 to a row.</translation>
    </message>
    <message>
        <source>В шрифте есть все символы диапазона.</source>
        <translation>The font has every character of the range.</translation>
    </message>
    <message>
        <source>Заменить уже нарисованные символы?</source>
        <translation>Replace the characters already drawn?</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Из &amp;файла:</source>
        <translation>From a f&amp;ile:</translation>
    </message>
    <message>
        <source>Растровый шрифт PSF (шрифт консоли, можно сжатый gzip) или BDF; шрифт высотой 8 строк ложится на сетку точка в точку.</source>
        <translation>A PSF bitmap font (a console font, gzip-compressed or not) or a BDF font; a font 8 rows high goes onto the grid dot for pixel.</translation>
    </message>
    <message>
        <source>Файл шрифта</source>
        <translation>Font file</translation>
    </message>
    <message>
        <source>Растровые шрифты (*.psf *.psfu *.psf.gz *.psfu.gz *.bdf *.bdf.gz);;Все файлы (*)</source>
        <translation>Bitmap fonts (*.psf *.psfu *.psf.gz *.psfu.gz *.bdf *.bdf.gz);;All files (*)</translation>
    </message>
    <message>
        <source>путь к файлу PSF или BDF, затем Enter</source>
        <translation>the path of a PSF or BDF file, then Enter</translation>
    </message>
    <message>
        <source>Уже нарисовано символов: %1. На образце они в серой рамке, с буквой шрифта: «Заполнить» оставит их рисунки, «Заполнить все» заменит их буквами шрифта.</source>
        <translation>Characters already drawn: %1. The sample shows them in a grey frame, with the font’s letter: “Fill” keeps their drawings, “Fill all” replaces them with the font’s letters.</translation>
    </message>
    <message>
        <source>Выбр&amp;ать…</source>
        <translation>C&amp;hoose…</translation>
    </message>
    <message>
        <source>Псевдографику (176–223) оставить п&amp;ринтеру</source>
        <translation>Leave the box drawing characters (176–223) to the p&amp;rinter</translation>
    </message>
    <message>
        <source>&amp;Заполнить</source>
        <translation>&amp;Fill</translation>
    </message>
    <message>
        <source>Заполнить &amp;все</source>
        <translation>Fill &amp;all</translation>
    </message>
    <message>
        <source>О&amp;тмена</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Символов, которых нет в шрифте: %1 из %2. Они останутся как есть (на образце — пустые клетки): %3.</source>
        <translation>Characters the font does not have: %1 of %2. They stay as they are (empty cells in the sample): %3.</translation>
    </message>
</context>
<context>
    <name>TfrmSend</name>
    <message>
        <source>Отправить шрифт на принтер</source>
        <translation>Send the font to the printer</translation>
    </message>
    <message>
        <source>Файл шрифта %1 будет отправлен на принтер без пробной строки.</source>
        <translation>The font file %1 will be sent to the printer without a test line.</translation>
    </message>
    <message>
        <source>Принтер:</source>
        <translation>Printer:</translation>
    </message>
    <message>
        <source>Отправить</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TfrmSymbol</name>
    <message>
        <source>Прорисовка символа</source>
        <translation>Drawing a character</translation>
    </message>
    <message>
        <source>Нарисуйте по точкам очередной символ и нажмите кнопку &lt;Далее&gt;:</source>
        <translation>Draw the next character dot by dot and press &lt;Next&gt;:</translation>
    </message>
    <message>
        <source>Символ: W </source>
        <translation>Character: W </translation>
    </message>
    <message>
        <source>Код: 255 </source>
        <translation>Code: 255 </translation>
    </message>
    <message>
        <source>Как напечатает принтер:</source>
        <translation>As the printer will print it:</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Копировать символ</source>
        <translation>Copy character</translation>
    </message>
    <message>
        <source>Вставить символ</source>
        <translation>Paste character</translation>
    </message>
    <message>
        <source>Очистить символ</source>
        <translation>Clear character</translation>
    </message>
    <message>
        <source>Сдвинуть влево</source>
        <translation>Shift left</translation>
    </message>
    <message>
        <source>Сдвинуть вправо</source>
        <translation>Shift right</translation>
    </message>
    <message>
        <source>Сдвинуть вверх</source>
        <translation>Shift up</translation>
    </message>
    <message>
        <source>Сдвинуть вниз</source>
        <translation>Shift down</translation>
    </message>
    <message>
        <source>Оставить символ принтера</source>
        <translation>Leave the printer&apos;s character</translation>
    </message>
    <message>
        <source>Файл не будет описывать этот код: принтер напечатает свой символ.</source>
        <translation>The file will not define this code: the printer prints its own character.</translation>
    </message>
    <message>
        <source>Этот код оставлен принтеру: напечатается его собственный символ.</source>
        <translation>This code is left to the printer: its own character will print.</translation>
    </message>
    <message>
        <source>Предыдущий символ</source>
        <translation>Previous character</translation>
    </message>
    <message>
        <source>Следующий символ</source>
        <translation>Next character</translation>
    </message>
    <message>
        <source>Первый символ</source>
        <translation>First character</translation>
    </message>
    <message>
        <source>Последний символ</source>
        <translation>Last character</translation>
    </message>
    <message>
        <source>Перейти к коду…</source>
        <translation>Go to code…</translation>
    </message>
    <message>
        <source>Сохранить шрифт</source>
        <translation>Save font</translation>
    </message>
    <message>
        <source>Код (%1–%2) или сам символ:</source>
        <translation>Code (%1–%2) or the character itself:</translation>
    </message>
    <message>
        <source>Кода %1 нет в диапазоне %2–%3.</source>
        <translation>Code %1 is not in the range %2–%3.</translation>
    </message>
    <message>
        <source>Файл: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Сохранено: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>К символу</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>«%1» не код и не символ %2.</source>
        <translation>“%1” is neither a code nor a %2 character.</translation>
    </message>
    <message>
        <source>&amp;Оставить символ принтера</source>
        <translation>&amp;Leave the printer&apos;s character</translation>
    </message>
    <message>
        <source>&amp;Далее &gt;&gt;</source>
        <translation>&amp;Next &gt;&gt;</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&lt;&lt; &amp;Назад</source>
        <translation>&lt;&lt; &amp;Back</translation>
    </message>
</context>
<context>
    <name>TfrmTextPrinter</name>
    <message>
        <source>Принтер для текстов</source>
        <translation>Text printer</translation>
    </message>
    <message>
        <source>Принтер для текстов печатает текстовые файлы (lp -d ИМЯ файл.txt) в текстовом режиме этим шрифтом: шрифт уходит на принтер перед каждым текстом. Документы PDF и другие он печатает графикой.</source>
        <translation>A text printer prints text files (lp -d NAME file.txt) in text mode with this font: the font goes to the printer before each text. It prints PDFs and other documents as graphics.</translation>
    </message>
    <message>
        <source>Поиск устройств…</source>
        <translation>Looking for devices…</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Список устройств не получен: %1</source>
        <translation>No list of devices: %1</translation>
    </message>
    <message>
        <source>Файл шрифта</source>
        <translation>Font file</translation>
    </message>
    <message>
        <source>адрес или устройство, например 192.168.1.20</source>
        <translation>an address or a device, e.g. 192.168.1.20</translation>
    </message>
    <message>
        <source>Сетевой принтер: его адрес (192.168.1.20 или socket://192.168.1.20:9100). Принтер на USB: устройство из списка.</source>
        <translation>A network printer: its address (192.168.1.20 or socket://192.168.1.20:9100). A USB printer: its device from the list.</translation>
    </message>
    <message>
        <source>Служба печати не нашла принтеров: введите адрес сетевого принтера.</source>
        <translation>The print service found no printers: type a network printer&apos;s address.</translation>
    </message>
    <message>
        <source>Глифы для символов, которых нет ни в шрифте, ни в принтере: установленный шрифт или файл шрифта PSF или BDF</source>
        <translation>Glyphs for the characters neither the font nor the printer has: an installed font or a PSF or BDF font file</translation>
    </message>
    <message>
        <source>Файл шрифта с глифами</source>
        <translation>Font file with glyphs</translation>
    </message>
    <message>
        <source>Растровые шрифты (*.psf *.psfu *.psf.gz *.psfu.gz *.bdf *.bdf.gz);;Все файлы (*)</source>
        <translation>Bitmap fonts (*.psf *.psfu *.psf.gz *.psfu.gz *.bdf *.bdf.gz);;All files (*)</translation>
    </message>
    <message>
        <source>&amp;Имя принтера:</source>
        <translation>Printer &amp;name:</translation>
    </message>
    <message>
        <source>&amp;Устройство:</source>
        <translation>&amp;Device:</translation>
    </message>
    <message>
        <source>&amp;Бумага:</source>
        <translation>&amp;Paper:</translation>
    </message>
    <message>
        <source>&amp;Файл шрифта:</source>
        <translation>&amp;Font file:</translation>
    </message>
    <message>
        <source>&amp;Обзор…</source>
        <translation>&amp;Browse…</translation>
    </message>
    <message>
        <source>&amp;Прочие символы из:</source>
        <translation>&amp;Other characters from:</translation>
    </message>
    <message>
        <source>Ф&amp;айл…</source>
        <translation>F&amp;ile…</translation>
    </message>
    <message>
        <source>&amp;Сделать принтером по умолчанию</source>
        <translation>&amp;Make it the default printer</translation>
    </message>
    <message>
        <source>Со&amp;здать</source>
        <translation>&amp;Create</translation>
    </message>
    <message>
        <source>За&amp;крыть</source>
        <translation>C&amp;lose</translation>
    </message>
</context>
<context>
    <name>TfrmWizard</name>
    <message>
        <source>Сохранить изменения в файле «%1»?</source>
        <translation>Save the changes to the file “%1”?</translation>
    </message>
    <message>
        <source>Рисунки символов вне диапазона %1 в файл не попадут: %2.</source>
        <translation>Drawings of characters outside %1 will not go into the file: %2.</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>dd.MM.yyyy HH:mm</source>
        <translation>yyyy-MM-dd HH:mm</translation>
    </message>
    <message>
        <source>Найдены несохранённые рисунки шрифта «%1» от %2. Восстановить?</source>
        <translation>Unsaved drawings of the font “%1” from %2 were found. Restore them?</translation>
    </message>
    <message>
        <source>Заменить</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Файл «%1» уже есть. Открыть его рисунки или заменить его новым шрифтом?</source>
        <translation>The file “%1” already exists. Open its drawings, or replace it with a new font?</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>WizardPass</name>
    <message>
        <source>Код: %1 <byte value="xd"/>
<byte value="xd"/>
Символ: %2 <byte value="xd"/>
(%3)</source>
        <translation>Code: %1 <byte value="xd"/>
<byte value="xd"/>
Character: %2 <byte value="xd"/>
(%3)</translation>
    </message>
</context>
</TS>

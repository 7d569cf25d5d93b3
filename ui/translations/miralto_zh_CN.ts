<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Form1</name>
    <message>
        <source>longitude, degrees</source>
        <translation>经度，度</translation>
    </message>
    <message>
        <source>longitude</source>
        <translation>经度</translation>
    </message>
    <message>
        <source>degrees</source>
        <translation>度</translation>
    </message>
    <message>
        <source>longitude, minutes</source>
        <translation>经度，分</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分</translation>
    </message>
    <message>
        <source>longitude, seconds</source>
        <translation>经度，秒</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>latitude, degrees</source>
        <translation>纬度，度</translation>
    </message>
    <message>
        <source>latitude, minutes</source>
        <translation>纬度，分</translation>
    </message>
    <message>
        <source>latitude, seconds</source>
        <translation>纬度，秒</translation>
    </message>
    <message>
        <source>latitude</source>
        <translation>纬度</translation>
    </message>
    <message>
        <source>position code</source>
        <translation>Vemo 码</translation>
    </message>
    <message>
        <source>encode to the position code</source>
        <translation>转换为 Vemo 码</translation>
    </message>
    <message>
        <source>longitude, decimal degrees</source>
        <translation>经度，十进制度</translation>
    </message>
    <message>
        <source>latitude, decimal degrees</source>
        <translation>纬度，十进制度</translation>
    </message>
    <message>
        <source>decimal degrees to degrees, minutes and seconds</source>
        <translation>十进制度转换为度、分、秒</translation>
    </message>
    <message>
        <source>degrees, minutes and seconds to decimal degrees</source>
        <translation>度、分、秒转换为十进制度</translation>
    </message>
    <message>
        <source>decode the position code</source>
        <translation>由 Vemo 码转换回度、分、秒</translation>
    </message>
    <message>
        <source>reference position code</source>
        <translation>参照 Vemo 码</translation>
    </message>
    <message>
        <source>longitude difference</source>
        <translation>经度差值</translation>
    </message>
    <message>
        <source>latitude difference</source>
        <translation>纬度差值</translation>
    </message>
    <message>
        <source>compute the differences</source>
        <translation>计算差值</translation>
    </message>
    <message>
        <source>store the corrections</source>
        <translation>保存修正值</translation>
    </message>
    <message>
        <source>longitude correction</source>
        <translation>经度修正值</translation>
    </message>
    <message>
        <source>latitude correction</source>
        <translation>纬度修正值</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>conversion error</source>
        <translation>转换错误</translation>
    </message>
    <message>
        <source>overflow error</source>
        <translation>溢出错误</translation>
    </message>
    <message>
        <source>file error</source>
        <translation>文件错误</translation>
    </message>
    <message>
        <source>end of file</source>
        <translation>文件意外结束</translation>
    </message>
    <message>
        <source>out of reach</source>
        <translation>超出编码范围</translation>
    </message>
    <message>
        <source>invalid position code</source>
        <translation>无效的 Vemo 码</translation>
    </message>
    <message>
        <source>%1 is not a number (expected digits with an optional sign, one period and an exponent such as 1.5E-3)</source>
        <translation>%1不是数字（应为数字，可带正负号、一个小数点和指数，如 1.5E-3）</translation>
    </message>
    <message>
        <source>%1 could not be read as a number</source>
        <translation>无法把%1读作数字</translation>
    </message>
    <message>
        <source>the number %1 is beyond the range of a double (about %2)</source>
        <translation>数字%1超出双精度浮点数的范围（约 %2）</translation>
    </message>
    <message>
        <source>the number %1 is beyond the single-precision range (about %2)</source>
        <translation>数字%1超出单精度浮点数的范围（约 %2）</translation>
    </message>
    <message>
        <source>the value %1 is outside the integer range %2 to %3</source>
        <translation>数值 %1 超出整数范围 %2 至 %3</translation>
    </message>
    <message>
        <source>the result is %1, which no number text can show</source>
        <translation>结果为%1，无法写成数字</translation>
    </message>
    <message>
        <source>the number %1 is negative and has no digits</source>
        <translation>数 %1 是负数，无法写成编码数字</translation>
    </message>
    <message>
        <source>the digit text %1 is too long to have a value</source>
        <translation>数字串%1太长，无法求值</translation>
    </message>
    <message>
        <source>%1 %2 lies outside the reach of the code, %3 to %4</source>
        <translation>%1 %2 超出 Vemo 码的范围（%3 至 %4）</translation>
    </message>
    <message>
        <source>%1 %2 lies outside the reach of the code, %3 to %4 (with the correction %5)</source>
        <translation>%1 %2 超出 Vemo 码的范围（%3 至 %4，修正值为 %5）</translation>
    </message>
    <message>
        <source>the position code is empty</source>
        <translation>Vemo 码为空</translation>
    </message>
    <message>
        <source>character %1 at position %2 of the code %3: expected a zone digit 5, 6, 7 or 8</source>
        <translation>Vemo 码%3的第 %2 个字符%1无效：应为分区数字 5、6、7 或 8</translation>
    </message>
    <message>
        <source>character %1 at position %2 of the code %3: expected a digit of %4 (lowercase, no l, no o)</source>
        <translation>Vemo 码%3的第 %2 个字符%1无效：应为 %4 中的一个字符（小写，不含 l 和 o）</translation>
    </message>
    <message>
        <source>the code %1 has %2 characters; a position code has %3</source>
        <translation>Vemo 码%1有 %2 个字符；Vemo 码应为 %3 个字符</translation>
    </message>
    <message>
        <source>the %1 %2 has %3 characters; expected a position code of %4 (or %5 without the zone)</source>
        <translation>%1%2有 %3 个字符；应为 %4 个字符的 Vemo 码（不含分区数字时为 %5 个）</translation>
    </message>
    <message>
        <source>character %1 at position %2 of the %3 %4: expected a digit of %5 (lowercase, no l, no o)</source>
        <translation>%3%4的第 %2 个字符%1无效：应为 %5 中的一个字符（小写，不含 l 和 o）</translation>
    </message>
    <message>
        <source>cannot open the correction file %1: %2</source>
        <translation>无法打开修正值文件%1：%2</translation>
    </message>
    <message>
        <source>cannot read the correction file %1: %2</source>
        <translation>无法读取修正值文件%1：%2</translation>
    </message>
    <message>
        <source>cannot write the correction file %1: %2</source>
        <translation>无法写入修正值文件%1：%2</translation>
    </message>
    <message>
        <source>the correction file %1 ends after no line; it needs two: the longitude and the latitude correction</source>
        <translation>修正值文件%1是空的；它需要两行：经度修正值和纬度修正值</translation>
    </message>
    <message>
        <source>the correction file %1 ends after one line; it needs two: the longitude and the latitude correction</source>
        <translation>修正值文件%1只有一行；它需要两行：经度修正值和纬度修正值</translation>
    </message>
    <message>
        <source>the line is longer than %1 bytes, too long for a correction</source>
        <translation>该行超过%1字节，作为修正值太长</translation>
    </message>
    <message>
        <source>the text %1 holds a line break, which the correction file cannot keep in its line</source>
        <translation>文本%1含有换行符，修正值文件无法把它保存在一行中</translation>
    </message>
    <message>
        <source>the text %1 is longer than %2 bytes, more than the correction file reads back</source>
        <translation>文本%1超过%2字节，超出修正值文件能读回的长度</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>line %1 of %2 (%3)</source>
        <translation>%2第 %1 行（%3）</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>%1... (%2 characters)</source>
        <translation>%1……（共 %2 个字符）</translation>
    </message>
    <message>
        <source>not a number</source>
        <translation>非数值</translation>
    </message>
    <message>
        <source>infinity</source>
        <translation>无穷大</translation>
    </message>
    <message>
        <source>minus infinity</source>
        <translation>负无穷大</translation>
    </message>
    <message>
        <source>longitude</source>
        <translation>经度</translation>
    </message>
    <message>
        <source>latitude</source>
        <translation>纬度</translation>
    </message>
    <message>
        <source>degrees</source>
        <translation>度</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>code</source>
        <translation>Vemo 码</translation>
    </message>
    <message>
        <source>reference</source>
        <translation>参照 Vemo 码</translation>
    </message>
    <message>
        <source>longitude correction</source>
        <translation>经度修正值</translation>
    </message>
    <message>
        <source>latitude correction</source>
        <translation>纬度修正值</translation>
    </message>
    <message>
        <source>cannot create the folder %1 for the correction file: %2</source>
        <translation>无法创建存放修正值文件的文件夹%1：%2</translation>
    </message>
    <message>
        <source>it is not an ordinary file</source>
        <translation>它不是普通文件</translation>
    </message>
    <message>
        <source>the browser keeps nothing for this page (a private window, or its storage is turned off or full)</source>
        <translation>浏览器不为本页保存任何内容（隐私窗口，或其存储已关闭或已满）</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1为空</translation>
    </message>
    <message>
        <source>%1 is not a decimal number or a degrees/minutes/seconds notation (such as 113.288959, 113°17′20.24″, 113:17:20.24 or 23.236255N)</source>
        <translation>%1既不是十进制数，也不是度/分/秒写法（如 113.288959、113°17′20.24″、113:17:20.24 或 23.236255N）</translation>
    </message>
    <message>
        <source>%1 has two hemisphere letters; write one</source>
        <translation>%1有两个半球字母；只能写一个</translation>
    </message>
    <message>
        <source>%1 has both a minus sign and the hemisphere %2; write one of them</source>
        <translation>%1同时有负号和半球字母 %2；只能写其中一个</translation>
    </message>
    <message>
        <source>%1 has its parts out of order; write degrees, minutes, seconds</source>
        <translation>%1的各部分顺序不对；应按度、分、秒的顺序书写</translation>
    </message>
    <message>
        <source>%1 has %2 of 60 or more; minutes and seconds run from 0 to below 60</source>
        <translation>%1的%2为 60 或更大；分和秒应不小于 0 且小于 60</translation>
    </message>
    <message>
        <source>%1 has a fraction in its %2 although smaller parts follow</source>
        <translation>%1的%2带有小数，但后面还有更小的部分</translation>
    </message>
    <message>
        <source>%1 and %2 are both latitudes; a record holds one longitude and one latitude</source>
        <translation>%1和%2都是纬度；一条记录应包含一个经度和一个纬度</translation>
    </message>
    <message>
        <source>%1 and %2 are both longitudes; a record holds one longitude and one latitude</source>
        <translation>%1和%2都是经度；一条记录应包含一个经度和一个纬度</translation>
    </message>
    <message>
        <source>the point %1, %2 lies outside longitudes -180 to 180 and latitudes -90 to 90, where a map cannot show it</source>
        <translation>点 %1, %2 超出经度 -180 至 180、纬度 -90 至 90 的范围，无法在地图上显示</translation>
    </message>
    <message>
        <source>wrong number of fields: expected %1, found %2</source>
        <translation>字段数目不对：应为 %1，实际为 %2</translation>
    </message>
    <message>
        <source>the feature has no geometry</source>
        <translation>该要素没有几何对象</translation>
    </message>
    <message>
        <source>the geometry is without a type, not a Point</source>
        <translation>该几何对象没有类型，不是 Point</translation>
    </message>
    <message>
        <source>the geometry is a %1, not a Point</source>
        <translation>该几何对象是 %1，不是 Point</translation>
    </message>
    <message>
        <source>the Point has no coordinates [longitude, latitude]</source>
        <translation>该 Point 没有坐标 [经度, 纬度]</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>the operation needs more memory than is free</source>
        <translation>此操作需要的内存超过了可用内存</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>%1:
%2</source>
        <translation>%1：
%2</translation>
    </message>
    <message>
        <source>goes with the command %1 only</source>
        <translation>仅适用于命令 %1</translation>
    </message>
    <message>
        <source>%1 goes with %2 only</source>
        <translation>%1 仅适用于 %2</translation>
    </message>
    <message>
        <source>%1 writes no position; it writes text only</source>
        <translation>%1 不输出位置，只输出文本</translation>
    </message>
    <message>
        <source>names the wrong number of columns for %1</source>
        <translation>所列的列数不符合 %1 的要求</translation>
    </message>
    <message>
        <source>with --from geojson the output is geojson, text or svg</source>
        <translation>输入为 geojson 时，输出只能是 geojson、text 或 svg</translation>
    </message>
    <message>
        <source>expects LON1,LAT1,LON2,LAT2 in decimal degrees, for example 110,20,120,30</source>
        <translation>应为以十进制度表示的 LON1,LAT1,LON2,LAT2，例如 110,20,120,30</translation>
    </message>
    <message>
        <source>goes with --to svg only</source>
        <translation>只能与 --to svg 同用</translation>
    </message>
    <message>
        <source>%1 record(s) failed; the picture leaves them out</source>
        <translation>%1 条记录转换失败，图中未画出</translation>
    </message>
    <message>
        <source>does not go with --from geojson</source>
        <translation>不能与 geojson 输入同用</translation>
    </message>
    <message>
        <source>expects LON,LAT as two whole numbers, for example -193,106</source>
        <translation>应为 经度,纬度 两个整数，例如 -193,106</translation>
    </message>
    <message>
        <source>must not be empty</source>
        <translation>不能为空</translation>
    </message>
    <message>
        <source>%1 is not a number</source>
        <translation>%1 不是数字</translation>
    </message>
    <message>
        <source>column numbers start at 1; %1 names no column</source>
        <translation>列号从 1 开始；%1 不是任何一列</translation>
    </message>
    <message>
        <source>%1 is not one of %2</source>
        <translation>%1 不是 %2 之一</translation>
    </message>
    <message>
        <source>is the input file; it would be overwritten</source>
        <translation>是输入文件本身；它会被覆盖</translation>
    </message>
    <message>
        <source>standard output is the input file; the results would be read back as input</source>
        <translation>标准输出是输入文件本身；结果会被当作输入再次读取</translation>
    </message>
    <message>
        <source>cannot read the input</source>
        <translation>无法读取输入</translation>
    </message>
    <message>
        <source>cannot write the output</source>
        <translation>无法写入输出</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>malformed CSV record: %1</source>
        <translation>CSV 记录格式错误：%1</translation>
    </message>
    <message>
        <source>wrong number of fields: column %1 is missing, the record has %2</source>
        <translation>字段数目不对：缺少第 %1 列，该记录只有 %2 个字段</translation>
    </message>
    <message>
        <source>field %1</source>
        <translation>第 %1 个字段</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>第 %1 列</translation>
    </message>
    <message>
        <source>the input is not JSON: %1 at byte %2</source>
        <translation>输入不是 JSON：第 %2 字节处%1</translation>
    </message>
    <message>
        <source>expected '%1'</source>
        <translation>应为“%1”</translation>
    </message>
    <message>
        <source>expected a string</source>
        <translation>应为字符串</translation>
    </message>
    <message>
        <source>expected a member name</source>
        <translation>应为成员名</translation>
    </message>
    <message>
        <source>expected a value</source>
        <translation>应为值</translation>
    </message>
    <message>
        <source>expected ',' or the end of the container</source>
        <translation>应为“,”或容器的结尾</translation>
    </message>
    <message>
        <source>unterminated string, or a control character in one</source>
        <translation>字符串未结束，或字符串中含有控制字符</translation>
    </message>
    <message>
        <source>a bad escape in a string</source>
        <translation>字符串中有错误的转义</translation>
    </message>
    <message>
        <source>a bad \u escape in a string</source>
        <translation>字符串中有错误的 \u 转义</translation>
    </message>
    <message>
        <source>nesting deeper than %1 levels</source>
        <translation>嵌套超过 %1 层</translation>
    </message>
    <message>
        <source>"%1" is not a JSON value</source>
        <translation>“%1”不是 JSON 值</translation>
    </message>
    <message>
        <source>text after the collection</source>
        <translation>集合之后还有文本</translation>
    </message>
    <message>
        <source>the input is not a GeoJSON FeatureCollection</source>
        <translation>输入不是 GeoJSON FeatureCollection</translation>
    </message>
    <message>
        <source>element %1: %2</source>
        <translation>第 %1 个元素：%2</translation>
    </message>
    <message>
        <source>a result buffer is null, or has no data</source>
        <translation>结果缓冲区为空指针，或没有数据区</translation>
    </message>
    <message>
        <source>a result buffer is too small; its length says how many bytes the text needs, without the NUL</source>
        <translation>结果缓冲区太小；其长度给出文本所需的字节数（不含 NUL）</translation>
    </message>
    <message>
        <source>the argument %1 is null</source>
        <translation>参数 %1 为空指针</translation>
    </message>
    <message>
        <source>an input or result array is null</source>
        <translation>输入或结果数组为空指针</translation>
    </message>
    <message>
        <source>a text is null</source>
        <translation>有文本为空指针</translation>
    </message>
    <message>
        <source>internal error</source>
        <translation>内部错误</translation>
    </message>
    <message>
        <source>unexpected failure</source>
        <translation>意外失败</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>buffer too small</source>
        <translation>缓冲区太小</translation>
    </message>
    <message>
        <source>invalid argument</source>
        <translation>无效参数</translation>
    </message>
    <message>
        <source>unknown status</source>
        <translation>未知状态</translation>
    </message>
    <message>
        <source>too few arguments</source>
        <translation>参数太少</translation>
    </message>
    <message>
        <source>cannot register %1: %2</source>
        <translation>无法注册 %1：%2</translation>
    </message>
    <message>
        <source>expected numbers or texts, not an array of dtype %1</source>
        <translation>应为数字或文本，而不是 dtype 为 %1 的数组</translation>
    </message>
    <message>
        <source>expected a number or a text, not %1</source>
        <translation>应为数字或文本，而不是 %1</translation>
    </message>
    <message>
        <source>corrections must be a pair (longitude, latitude) of numbers or texts, not %1</source>
        <translation>corrections 必须是由数字或文本组成的一对值（经度, 纬度），而不是 %1</translation>
    </message>
    <message>
        <source>errors must be "raise" or "coerce", not "%1"</source>
        <translation>errors 必须是 "raise" 或 "coerce"，而不是 "%1"</translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>Position code</source>
        <translation>位置码</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>批量转换</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Or a file (read here, never uploaded)</source>
        <translation>或选择文件（仅在本机读取，不上传）</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>decimal degrees</source>
        <translation>十进制度</translation>
    </message>
    <message>
        <source>read as ↑ does</source>
        <translation>按 ↑ 的方式读取</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>列</translation>
    </message>
    <message>
        <source>header line</source>
        <translation>首行为标题</translation>
    </message>
    <message>
        <source>input, then results</source>
        <translation>输入后接结果</translation>
    </message>
    <message>
        <source>Order of the pair</source>
        <translation>坐标对顺序</translation>
    </message>
    <message>
        <source>Comment delimiter</source>
        <translation>注释分隔符</translation>
    </message>
    <message>
        <source>Corrections (lon, lat)</source>
        <translation>修正值（经度、纬度）</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>转换</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>The browser's storage is unavailable (private mode?): "修正误差" cannot keep the corrections beyond this page.</source>
        <translation>浏览器存储不可用（隐私模式？）："修正误差" 无法在本页之外保存修正值。</translation>
    </message>
    <message>
        <source>Converting…</source>
        <translation>正在转换…</translation>
    </message>
    <message>
        <source>%1 lines converted</source>
        <translation>已转换 %1 行</translation>
    </message>
    <message>
        <source>The features converted</source>
        <translation>已转换各要素</translation>
    </message>
    <message>
        <source>%1, some with errors</source>
        <translation>%1，部分有错误</translation>
    </message>
    <message>
        <source>The converter could not be loaded from the server: check the connection and convert again.</source>
        <translation>无法从服务器加载转换程序：请检查网络连接后重新转换。</translation>
    </message>
    <message>
        <source>About Miralto: published under the Apache License 2.0 (SPDX: Apache-2.0). The page includes libcsv (LGPL-2.1+), fmt and fast_float, each under its own licence.</source>
        <translation>关于 Miralto：依据 Apache 许可证 2.0 版发布（SPDX：Apache-2.0）。本页包含 libcsv（LGPL-2.1+）、fmt 和 fast_float，各依其自身的许可证。</translation>
    </message>
</context>
<context>
    <name>Map</name>
    <message>
        <source>Map</source>
        <translation>地图</translation>
    </message>
    <message>
        <source>My location</source>
        <translation>我的位置</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>复制链接</translation>
    </message>
    <message>
        <source>The link is copied.</source>
        <translation>链接已复制。</translation>
    </message>
    <message>
        <source>The browser did not let the page copy the link: copy it from the address bar.</source>
        <translation>浏览器不允许本页复制链接：请从地址栏复制。</translation>
    </message>
    <message>
        <source>Finding your location…</source>
        <translation>正在获取您的位置…</translation>
    </message>
    <message>
        <source>The browser was not allowed to tell your location: allow it for this page and try again.</source>
        <translation>浏览器未获准提供您的位置：请允许本页获取位置后重试。</translation>
    </message>
    <message>
        <source>Your location could not be found: try again in the open or later.</source>
        <translation>无法获取您的位置：请到开阔处或稍后重试。</translation>
    </message>
    <message>
        <source>This browser cannot tell your location.</source>
        <translation>此浏览器无法提供您的位置。</translation>
    </message>
    <message>
        <source>Your location, within %1 m.</source>
        <translation>您的位置，误差 %1 米以内。</translation>
    </message>
    <message>
        <source>Tile server (URL with {z}/{x}/{y}, empty for none)</source>
        <translation>瓦片服务器（含 {z}/{x}/{y} 的网址，留空则不用）</translation>
    </message>
    <message>
        <source>Map: drag to move, wheel or + and - to zoom, arrow keys to move, click to take a position</source>
        <translation>地图：拖动以移动，滚轮或 + 和 - 缩放，方向键移动，单击取该处位置</translation>
    </message>
    <message>
        <source>Land: Natural Earth (public domain)</source>
        <translation>陆地：Natural Earth（公有领域）</translation>
    </message>
    <message>
        <source>Miralto — Map</source>
        <translation>Miralto — 地图</translation>
    </message>
    <message>
        <source>Map…</source>
        <translation>地图…</translation>
    </message>
    <message>
        <source>Tile server…</source>
        <translation>瓦片服务器…</translation>
    </message>
</context>
</TS>

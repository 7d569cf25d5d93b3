<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Miralto</name>
    <message>
        <source>Add position codes</source>
        <translation>添加 Vemo 码</translation>
    </message>
    <message>
        <source>Adds a text field holding the position code of each point. A feature without geometry, or whose point the code cannot hold, gets NULL; the log counts them.</source>
        <translation>添加一个文本字段，存放每个点的 Vemo 码。没有几何或点超出编码范围的要素得到 NULL，日志中给出其数目。</translation>
    </message>
    <message>
        <source>Points from position codes</source>
        <translation>由 Vemo 码生成点</translation>
    </message>
    <message>
        <source>Makes a point in EPSG:4326 for each feature of a table from the position code in one of its fields, with every attribute. Features whose code is empty or not a position code are skipped; the log counts them.</source>
        <translation>按表中某一字段的 Vemo 码为每个要素生成 EPSG:4326 的点，保留全部属性。码为空或无效的要素被跳过，日志中给出其数目。</translation>
    </message>
    <message>
        <source>Position code grid</source>
        <translation>Vemo 码格网</translation>
    </message>
    <message>
        <source>Makes the cells of the position code over an extent at one digit level (0: the zones; 4: the codes themselves, a tenth of arc-second), each a polygon in EPSG:4326 with its code prefix: the code with its free digits as "_", as SQL's LIKE reads it. An extent of more cells than the limit is refused.</source>
        <translation>生成范围内某一位数级别的 Vemo 码格网（0：分区；4：码本身，0.1 角秒），每个格为 EPSG:4326 的多边形，带其码前缀：未定的数字写作“_”，可直接用于 SQL 的 LIKE。格数超过上限的范围将被拒绝。</translation>
    </message>
    <message>
        <source>Longitude correction (tenths of arc-second; empty: the correction file's)</source>
        <translation>经度修正值（0.1 角秒；留空：使用修正值文件中的值）</translation>
    </message>
    <message>
        <source>Latitude correction (tenths of arc-second; empty: the correction file's)</source>
        <translation>纬度修正值（0.1 角秒；留空：使用修正值文件中的值）</translation>
    </message>
    <message>
        <source>Point layer</source>
        <translation>点图层</translation>
    </message>
    <message>
        <source>Code field</source>
        <translation>码字段</translation>
    </message>
    <message>
        <source>Coded points</source>
        <translation>已编码的点</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>表</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>点</translation>
    </message>
    <message>
        <source>Extent</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Digits per group (0 to 4)</source>
        <translation>每组位数（0 至 4）</translation>
    </message>
    <message>
        <source>Most cells</source>
        <translation>最多格数</translation>
    </message>
    <message>
        <source>Cells</source>
        <translation>格网</translation>
    </message>
    <message>
        <source>The extent holds {0} or more cells at level {1}, more than the {2} allowed: choose a smaller extent, fewer digits or a higher limit</source>
        <translation>该范围在级别 {1} 有 {0} 个或更多的格，超过允许的 {2} 个：请选择更小的范围、更少的位数或更高的上限</translation>
    </message>
    <message>
        <source>Corrections: longitude {0}, latitude {1}</source>
        <translation>修正值：经度 {0}，纬度 {1}</translation>
    </message>
    <message>
        <source>{0} features coded; NULL for {1} without geometry and {2} out of reach</source>
        <translation>已编码 {0} 个要素；{1} 个没有几何、{2} 个超出编码范围的要素为 NULL</translation>
    </message>
    <message>
        <source>{0} points made; {1} features skipped for a missing or bad code</source>
        <translation>已生成 {0} 个点；{1} 个要素因码缺失或无效被跳过</translation>
    </message>
    <message>
        <source>{0} cells</source>
        <translation>{0} 个格</translation>
    </message>
    <message>
        <source>The table has no field {0}</source>
        <translation>表中没有字段 {0}</translation>
    </message>
    <message>
        <source>vemo_encode_geometry needs a geometry</source>
        <translation>vemo_encode_geometry 需要一个几何</translation>
    </message>
    <message>
        <source>Unknown coordinate reference system: {0}</source>
        <translation>未知的坐标参考系：{0}</translation>
    </message>
    <message>
        <source>Miralto position code</source>
        <translation>Miralto Vemo 码</translation>
    </message>
    <message>
        <source>{0:.6f}, {1:.6f}</source>
        <translation>{0:.6f}，{1:.6f}</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>{0} at {1:.6f}, {2:.6f}</source>
        <translation>{0}，位于 {1:.6f}，{2:.6f}</translation>
    </message>
    <message>
        <source>Position code of a clicked point</source>
        <translation>点击位置的 Vemo 码</translation>
    </message>
</context>
</TS>

-- The service table of the former services home: rows of type "0" (the grid's services)
-- and "1", their ranks in and out of order, beyond the end, negative and not a number.
CREATE TABLE ServiceTable (name TEXT, "describe" TEXT, homeImageName TEXT, otherImageName TEXT, type TEXT, rank TEXT);
INSERT INTO ServiceTable VALUES ('招聘', '专注提供医疗行业好工作', 'jobService', 'jobService_selected', '0', '0');
INSERT INTO ServiceTable VALUES ('资讯', '热点资讯前沿时政，一站式精选', 'informationService', 'informationService_Selected', '0', '0');
INSERT INTO ServiceTable VALUES ('医圈', '医生的圈子', 'doctorCenter', '', '1', '0');
INSERT INTO ServiceTable VALUES ('药典', '药典在手 用药不愁', 'pharmacopoeiasService', 'pharmacopoeiasService_selected', '0', '1');
INSERT INTO ServiceTable VALUES ('检查手册', '参数解读不用慌 检验手册帮你忙', 'checkService', 'checkService_selected', '0', '9');
INSERT INTO ServiceTable VALUES ('临床指南', '诊断规范先知道 临床应用效果好', 'clinicalGuide', 'clinicalGuide_selected', '0', '-1');
INSERT INTO ServiceTable VALUES ('医学视频', '最新、最全的医学视频在线观看', 'video_selected', 'video_selected', '0', 'x');
INSERT INTO ServiceTable VALUES ('医生的一天', '医生的日常', 'doctorDay', '', '1', '2');
INSERT INTO ServiceTable VALUES ('更多', 'serviceMore', 'serviceMore', '', '0', '3');
